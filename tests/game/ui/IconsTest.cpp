// The shipped icons: every icon sprite draws its glyph of the icon font (a wrong
// character code or font path shows as a plain disc or an empty square), and the
// round icon buttons load with their icon over the backing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "tests/game/ui/ShippedGame.h"

namespace {

// The share of a texture's pixels in its glyph's colour (the shapes under the
// glyphs are of other colours).
float glyphShare(const engine::Texture& t) {
    const std::vector<uint8_t>& p = t.pixels();
    const float want[4] = {t.glyphColor.r, t.glyphColor.g, t.glyphColor.b, t.glyphColor.a};
    int inked = 0;
    for (std::size_t i = 0; i < p.size(); i += 4) {
        bool same = true;
        for (std::size_t c = 0; c < 4; ++c) {
            same = same && std::abs(p[i + c] - want[c] * 255.0f) < 10.0f;
        }
        inked += same;
    }
    return static_cast<float>(inked) / static_cast<float>(p.size() / 4);
}

}  // namespace

TEST(Icons, EveryIconSpriteDrawsItsGlyph) {
    test::ShippedGame g;
    for (const char* name :
         {"IconSettings", "IconClose", "IconPause", "IconRetry", "SoundOn", "SoundOff",
          "VibrationOn", "VibrationOff", "UpgradeWeaponPower", "UpgradeIncome", "UpgradeDrawRate",
          "UpgradeHandLevel", "CoinIcon", "IconStar"}) {
        SCOPED_TRACE(name);
        auto sprite = g.assets->get<engine::Sprite>(std::string("ui/sprites/") + name + ".json",
                                                    g.world.log());
        ASSERT_TRUE(sprite && sprite->texture);
        const float share = glyphShare(*sprite->texture);
        EXPECT_EQ(sprite->texture->problem(), "");
        EXPECT_GT(share, 0.04f) << "the glyph is drawn";
        EXPECT_LT(share, 0.7f) << "and is not the whole picture";
    }
    EXPECT_TRUE(g.errors().empty()) << g.errors().front();
}

TEST(Icons, TheRoundButtonsShowTheirIconOverABacking) {
    test::ShippedGame g;
    engine::SceneLoader loader(*g.assets);
    const std::pair<const char*, const char*> buttons[] = {
        {"templates/ui/SettingsButton.json", "ui/textures/IconSettings.json"},
        {"templates/ui/RetryButton.json", "ui/textures/IconRetry.json"},
        {"templates/ui/PauseButton.json", "ui/textures/IconPause.json"},
    };
    for (const auto& [file, icon] : buttons) {
        SCOPED_TRACE(file);
        engine::SceneObject* button = loader.loadTemplate(g.world, file);
        ASSERT_NE(button, nullptr);
        EXPECT_NE(button->getComponent<engine::Button>(), nullptr);
        engine::Transform* iconObject = button->transform().find("Icon");
        ASSERT_NE(iconObject, nullptr);
        const auto* image = iconObject->object().getComponent<engine::Image>();
        ASSERT_TRUE(image && image->sprite());
        EXPECT_EQ(image->sprite()->texture->path(), icon);
    }
    EXPECT_TRUE(g.errors().empty()) << g.errors().front();
}
