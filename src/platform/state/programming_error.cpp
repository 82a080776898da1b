/*
 * Classifies a captured exception by rethrowing it and matching its type; ProgrammingError counts
 * through its logic_error base, as do the standard library's own subclasses of each caught type.
 */
#include "platform/state/programming_error.h"

#include <functional>
#include <optional>
#include <typeinfo>
#include <variant>

namespace tav::state {

bool isProgrammingFault(const std::exception_ptr& error) {
    if (!error) return false;
    try {
        // Rethrowing is the only way to test the type held by an exception_ptr; a null pointer is
        // answered above.
        std::rethrow_exception(error);
    } catch (const std::logic_error&) {
        return true;
    } catch (const std::bad_cast&) {
        return true;
    } catch (const std::bad_typeid&) {
        return true;
    } catch (const std::bad_optional_access&) {
        return true;
    } catch (const std::bad_variant_access&) {
        return true;
    } catch (const std::bad_function_call&) {
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace tav::state
