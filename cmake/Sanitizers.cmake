# TAV_SANITIZE=ON builds everything (the layers and the tests that link them) with AddressSanitizer and
# UndefinedBehaviorSanitizer, to run the test suite once that way:
#   cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAV_SANITIZE=ON && cmake --build build-asan
#   ctest --test-dir build-asan --output-on-failure
# Any undefined behaviour stops the test that meets it. The default build is unchanged.
option(TAV_SANITIZE "Build with -fsanitize=address,undefined" OFF)
if(TAV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
