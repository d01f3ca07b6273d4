// Recorder: a test component that writes every lifecycle hook it receives into a
// shared journal, as "label.hook".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace test {

using Journal = std::vector<std::string>;

class Recorder : public engine::Component {
    ENGINE_COMPONENT(Recorder)

  public:
    Recorder() = default;
    Recorder(Journal* journal, std::string label) : journal_(journal), label_(std::move(label)) {}

    std::function<void(Recorder&)> whenCreated;  // extra work inside onCreate
    std::function<void(Recorder&)> whenFrame;    // extra work inside onFrame

  protected:
    void onCreate() override {
        note("create");
        if (whenCreated) {
            whenCreated(*this);
            note("create-end");
        }
    }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void onFirstFrame() override { note("first"); }
    void onFrame() override {
        note("frame");
        if (whenFrame) {
            whenFrame(*this);
        }
    }
    void onAfterFrame() override { note("after"); }
    void onDestroy() override { note("destroy"); }
    void onApplicationPause(bool paused) override { note(paused ? "pause" : "resume"); }

  private:
    void note(const char* hook) {
        if (journal_ != nullptr) {
            journal_->push_back(label_ + "." + hook);
        }
    }
    Journal* journal_ = nullptr;
    std::string label_;
};

}  // namespace test
