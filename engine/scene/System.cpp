/*
 * Hands out slot numbers from zero; the atomic counter keeps concurrent calls distinct.
 */
#include "engine/scene/System.h"

#include <atomic>

namespace engine {

std::size_t nextSystemTypeId() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

}  // namespace engine
