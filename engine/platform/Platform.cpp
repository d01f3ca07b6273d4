/*
 * Vets an address, then hands it to a launcher as an argument of xdg-open. refusal() makes the
 * whole decision without side effects, and openAddress() either logs its reason or launches. A
 * true result means only that the opener started; onEndFrame() asks the same launcher for later
 * failures and logs them. App schemes have to be allowed before an address using them is opened,
 * since the set is consulted on every call.
 */
#include "engine/platform/Platform.h"

#include <algorithm>
#include <cctype>

#include "engine/platform/SpawnLauncher.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// A scheme is a letter followed by letters, digits, '+', '-' or '.'.
bool isScheme(std::string_view s) {
    auto ok = [](unsigned char c) { return std::isalnum(c) || c == '+' || c == '-' || c == '.'; };
    return !s.empty() && std::isalpha(static_cast<unsigned char>(s.front())) &&
           std::all_of(s.begin(), s.end(), ok);
}

// The first characters of `url` safe to put in a log line.
std::string printable(std::string_view url) {
    std::string out(url.substr(0, 200));
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        // A newline or other control byte becomes '?', so a refused address stays on one log line:
        // "a\nb" is logged as "a?b".
        c = u >= ' ' && u < 0x7f ? c : '?';
    }
    return out;
}

}  // namespace

Platform& Platform::of(World& world) {
    if (Platform* platform = world.system<Platform>()) {
        return *platform;
    }
    return world.addSystem<Platform>(world);
}

Platform::Platform(World& world) : world_(world), launcher_(std::make_unique<SpawnLauncher>()) {}

void Platform::allowAppScheme(std::string scheme) {
    appSchemes_.insert(lower(scheme));
}

std::string Platform::refusal(std::string_view url) const {
    if (url.empty()) {
        return "the address is empty";
    }
    if (url.size() > kMaxAddressLength) {
        return "the address is longer than " + std::to_string(kMaxAddressLength) + " characters";
    }
    if (!std::all_of(url.begin(), url.end(), [](unsigned char c) { return c > ' ' && c < 0x7f; })) {
        return "the address has spaces, control or non-ASCII characters; percent-encode them";
    }
    const std::size_t colon = url.find("://");
    if (colon == std::string_view::npos || !isScheme(url.substr(0, colon))) {
        return "the address has no scheme; write it as https://...";
    }
    const std::string scheme = lower(url.substr(0, colon));
    if (scheme == "http" || scheme == "https") {
        return url.size() > colon + 3 ? "" : "the address has no host after " + scheme + "://";
    }
    if (appSchemes_.contains(scheme)) {
        return "";
    }
    return "the scheme '" + scheme +
           "' is not allowed; use http or https, or allow the app scheme with "
           "Platform::allowAppScheme";
}

bool Platform::openAddress(std::string_view url) {
    Log& log = world_.log();
    if (std::string why = refusal(url); !why.empty()) {
        log.error("Platform: refused to open '" + printable(url) + "': " + why);
        return false;
    }
    std::string problem;
    if (!launcher_->launch({"xdg-open", std::string(url)}, problem)) {
        // The address is logged whole, without printable(), because refusal() has already limited
        // it to visible ASCII and kMaxAddressLength.
        log.error("Platform: could not open '" + std::string(url) + "': " + problem +
                  " (is xdg-utils installed?)");
        return false;
    }
    return true;
}

void Platform::onEndFrame(World&) {
    for (const std::string& failure : launcher_->collectFailures()) {
        world_.log().error("Platform: opening an address failed: " + failure);
    }
}

}  // namespace engine
