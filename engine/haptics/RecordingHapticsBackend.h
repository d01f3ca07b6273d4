// RecordingHapticsBackend: vibrates nothing and keeps every request in order, so
// tests (and headless runs) can see what the game asked for.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/haptics/HapticsBackend.h"

namespace engine {

class RecordingHapticsBackend final : public HapticsBackend {
  public:
    // Room for a long headless session's requests (a shipped level asks for about a
    // hundred), made up front so recording one allocates nothing.
    static constexpr std::size_t kRoom = 1024;

    // A backend that says presets are supported or not, as a device would.
    explicit RecordingHapticsBackend(bool presets = true) : presets_(presets) {
        requests_.reserve(kRoom);
    }

    const char* name() const override { return "recording"; }
    bool supportsPresets() override { return presets_; }
    void play(const HapticRequest& request) override { requests_.push_back(request); }

    // Every request so far, oldest first.
    const std::vector<HapticRequest>& requests() const { return requests_; }

  private:
    bool presets_;
    std::vector<HapticRequest> requests_;
};

}  // namespace engine
