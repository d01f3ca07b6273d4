/*
 * Corrects a pair of size limits in place, logging each kind of problem once against its owner.
 */
#include "engine/render/TextFit.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

void checkFitSizes(Log& log, std::string_view component, std::string_view object, float& minSize,
                   float& maxSize) {
    std::string owner(component);
    if (minSize < 0.0f || maxSize < 0.0f) {
        log.error(owner + ".minFontSize/maxFontSize below 0; read as 0", object);
        minSize = minSize < 0.0f ? 0.0f : minSize;
        maxSize = maxSize < 0.0f ? 0.0f : maxSize;
    }
    // Runs after the negatives are cleared, since a largest size of 0 sets no limit here: (5, -1)
    // ends as (5, 0), while (3, 2) becomes (2, 2).
    if (maxSize > 0.0f && minSize > maxSize) {
        log.error(owner + ".minFontSize " + std::to_string(minSize) + " is above maxFontSize " +
                      std::to_string(maxSize) + "; using maxFontSize for both",
                  object);
        minSize = maxSize;
    }
}

}  // namespace engine
