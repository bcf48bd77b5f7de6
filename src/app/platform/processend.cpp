/*
 * Keeps one process-wide flag that starts false and is only ever raised; relaxed order is enough
 * because it publishes no other data.
 */
#include "app/platform/processend.h"

#include <atomic>

#if defined(__SANITIZE_ADDRESS__)
#define ZEMBRA_FREE_AT_END 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZEMBRA_FREE_AT_END 1
#endif
#endif

namespace platform {

namespace {
std::atomic<bool> ending{false};
}

void markProcessEnding()
{
#ifndef ZEMBRA_FREE_AT_END
    ending.store(true, std::memory_order_relaxed);
#endif
}

bool processEnding()
{
    return ending.load(std::memory_order_relaxed);
}

} // namespace platform
