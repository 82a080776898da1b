#pragma once

// The reactive state container: include this to declare, read, watch and invalidate entries.
#include "platform/state/async_notifier.h"
#include "platform/state/async_provider.h"
#include "platform/state/async_value.h"
#include "platform/state/container.h"
#include "platform/state/notifier.h"
#include "platform/state/provider.h"
#include "platform/state/ref.h"
#include "platform/state/stream_provider.h"
#include "platform/state/watcher.h"
