// The developer page of the shipped level UI: opened from the start panel's
// wrench, it lists the tuning assets with an icon per kind, a page at a time;
// its editor writes into the shared assets (every holder sees the change, for the
// rest of the run), re-prices the upgrade cards, and Back forgets what was typed.
// Both cards rise over the upgrade strip when the strip shows on the start panel,
// every text sits in its box, and RESTART starts a wiped game at the first level.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/LayoutScanner.h"
#include "engine/gl/FontAtlas.h"
#include "engine/gl/GlyphWriter.h"
#include "engine/render/Sprite.h"
#include "engine/screen/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UIRect.h"
#include "game/core/BoolVariable.h"
#include "game/core/FloatListVariable.h"
#include "game/core/FloatVariable.h"
#include "game/core/IntListVariable.h"
#include "game/core/IntVariable.h"
#include "game/core/UpgradeVariable.h"
#include "game/runner/PlayerController.h"
#include "game/ui/UpgradePanel.h"
#include "game/ui/developer_page/ButtonData.h"
#include "game/ui/developer_page/ListPager.h"
#include "game/ui/developer_page/SetVariables.h"
#include "game/ui/developer_page/VariableManager.h"
#include "game/ui/developer_page/VariablesData.h"
#include "tests/game/ui/ShippedGame.h"

namespace {

// Paths start at the scene root and are extended with "/" and a child name by the helpers below.
// The page and the editor are siblings, so either can be active without the other, while the list
// and the rows each live inside one card.
constexpr const char* kWrench = "Canvas/Start Panel/Developer Button";
constexpr const char* kPage = "Canvas/Developer/Developer Page";
constexpr const char* kList = "Canvas/Developer/Developer Page/Card/List";
constexpr const char* kEditor = "Canvas/Developer/Variable Editor";
constexpr const char* kRows = "Canvas/Developer/Variable Editor/Card/Rows";
constexpr const char* kPowerCard = "Canvas/Upgrade Panel/Buttons/Weapon Power Button";

// GoogleTest builds a new fixture object for each test, so each one starts a shipped game of its
// own.
class DeveloperPage : public ::testing::Test {
  protected:
    test::ShippedGame g;

    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can take a
    // started level for granted.
    void SetUp() override { ASSERT_TRUE(g.start("Level 1")); }

    // An ASSERT returns from the function it stands in, so a failure here ends open() and not the
    // test that called it.
    void open() {
        g.tap(kWrench);
        ASSERT_TRUE(g.at(kPage)->activeInHierarchy());
    }
    void edit(const std::string& name) { g.tap(std::string(kList) + "/" + name); }
    // The row's label is also the name of its object. The input is looked up afresh on each call,
    // which matters because the rows are destroyed and rebuilt whenever the editor closes and
    // opens.
    engine::TextInput& row(const std::string& label) {
        auto* input = g.component<engine::TextInput>(std::string(kRows) + "/" + label + "/Input");
        EXPECT_NE(input, nullptr) << label;
        return *input;
    }
    void press(const char* button) { g.tap(std::string(kEditor) + "/Card/" + button); }
    template <class T>
    std::shared_ptr<T> asset(const std::string& path) {
        // Asks the running game's own assets for the path, so a test sees the same shared object
        // that the scene holds, including what the editor wrote into it.
        return g.assets->get<T>(path, g.world.log());
    }
    std::string cardText(const char* child) {
        return g.component<engine::Text>(std::string(kPowerCard) + "/" + child)->text();
    }
};

}  // namespace

// One shipped game at a time: a second live panel manager would stand down.
TEST(DeveloperPageLift, BothCardsRiseOverTheUpgradeStripOnlyWhenItShowsOnTheStartPanel) {
    for (bool stripOnStart : {true, false}) {
        SCOPED_TRACE(stripOnStart);
        // Declared inside the loop so that the first game is destroyed before the second pass
        // builds another.
        test::ShippedGame game;
        ASSERT_TRUE(game.start("Level 1"));
        auto* strip = game.component<game::UpgradePanel>("Canvas/Upgrade Panel");
        if (!stripOnStart) {
            // This drops the start bit before the page is opened. Done after the tap it would come
            // too late to change the lift.
            strip->upgradePanelShownPanels = game::Panel::levelCompletedPanel;
        }
        game.tap(kWrench);  // the page is created now, and looks once
        const float lift = stripOnStart ? 250.0f : 0.0f;
        // No list row has been tapped yet, so the editor must get its lift along with the page and
        // not when it first opens.
        for (const char* card : {kPage, kEditor}) {
            const auto* rect = game.component<engine::UIRect>(card);
            EXPECT_EQ(rect->position().x, 0.0f);
            EXPECT_EQ(rect->position().y, lift) << card;
        }
        const engine::PixelRect onScreen = game.component<engine::UIRect>(kPage)->screenRect();
        // Layout units are turned into pixels against a width of 1080. On a screen 540 pixels wide
        // the scale is 0.5, and a lift of 250 units appears as 125 pixels. The half pixel of
        // tolerance leaves room for rounding.
        const float scale = static_cast<float>(engine::Screen::of(game.world).width()) / 1080.0f;
        EXPECT_NEAR(onScreen.y, lift * scale, 0.5f);
    }
}

TEST_F(DeveloperPage, OpensFromTheWrenchAndListsTheAssetsAPageAtATime) {
    EXPECT_FALSE(g.at(kPage)->activeInHierarchy());
    open();
    auto* pager = g.component<game::ListPager>(kList);
    ASSERT_NE(pager, nullptr);
    // Six buttons show on the first page, so three pages mean between 13 and 18 listed assets.
    // Adding assets to the shipped list beyond that changes this number.
    EXPECT_EQ(pager->PageCount(), 3);
    std::vector<std::string> shown;
    // The buttons of the other pages are children of the list too, just inactive, so the loop has
    // to filter by activity before comparing names and order.
    for (std::size_t i = 0; i < g.at(kList)->transform().childCount(); ++i) {
        const engine::SceneObject& button = g.at(kList)->transform().child(i).object();
        if (button.activeInHierarchy()) {
            shown.push_back(button.getComponentInChildren<engine::Text>()->text());
        }
    }
    EXPECT_EQ(shown,
              (std::vector<std::string>{"Weapon Power", "Income", "Draw Rate", "Hand Start Level",
                                        "Player Speed", "Power Limits"}));
    g.tap(std::string(kPage) + "/Card/Next");
    // Page numbers start at zero, so one tap on Next leads to 1.
    EXPECT_EQ(pager->Page(), 1);
    EXPECT_TRUE(g.at(std::string(kList) + "/Show Economy Button")->activeInHierarchy());
    EXPECT_FALSE(g.at(std::string(kList) + "/Weapon Power")->activeInHierarchy());
    g.tap(std::string(kPage) + "/Card/Back Button");
    EXPECT_FALSE(g.at(kPage)->activeInHierarchy());
    // GoogleTest evaluates the streamed message only when the check fails, so front() is not
    // called on an empty list.
    EXPECT_TRUE(g.errors().empty()) << g.errors().front();
}

TEST_F(DeveloperPage, IconsGoByTheExactKind) {
    auto* page = g.component<game::VariableManager>(kPage);
    ASSERT_NE(page, nullptr);
    // Half of the kinds are made in memory and half come from shipped files. The second member
    // points at the page's own icon field, so the comparison is with whatever sprite the scene
    // assigned there.
    const std::pair<std::shared_ptr<engine::Asset>, const std::shared_ptr<engine::Sprite>*>
        kinds[] = {
            {std::make_shared<game::IntListVariable>(), &page->intListIcon},
            {std::make_shared<game::FloatListVariable>(), &page->floatListIcon},
            {std::make_shared<game::BoolVariable>(), &page->boolIcon},
            {asset<engine::Asset>("variables/runner/PowerLimits.json"), &page->clampIcon},
            {asset<engine::Asset>("variables/runner/PlayerSpeed.json"), &page->floatIcon},
            {std::make_shared<game::IntVariable>(), &page->integerIcon},
            {asset<engine::Asset>("variables/StudioAccountName.json"), &page->stringIcon},
            {asset<engine::Asset>("variables/upgrades/Income.json"), &page->upgradeIcon},
        };
    // Equal pointers collapse in a set, so reaching eight entries proves that no two kinds share a
    // texture.
    std::set<const engine::Texture*> textures;
    for (const auto& [kind, icon] : kinds) {
        SCOPED_TRACE(kind->typeName());
        ASSERT_TRUE(*icon && (*icon)->texture);
        EXPECT_EQ(page->Icons(kind.get()), *icon);
        EXPECT_EQ((*icon)->texture->problem(), "") << "the glyph is in the icon font";
        textures.insert((*icon)->texture.get());
    }
    EXPECT_EQ(textures.size(), 8u) << "one icon of its own per kind";
    // An asset of a kind without an icon, and no asset at all, both give a null sprite and no
    // fallback icon.
    EXPECT_EQ(page->Icons(asset<engine::Asset>("variables/audios/ShootSound.json").get()), nullptr);
    EXPECT_EQ(page->Icons(asset<engine::Asset>("ui/sprites/Disc.json").get()), nullptr);
    EXPECT_EQ(page->Icons(nullptr), nullptr);

    // Up to here Icons was called with the page still closed. Opening it shows that the list hands
    // the same sprite to its entry.
    open();
    const auto* icon = g.component<engine::Image>(std::string(kList) + "/Power Limits/Icon");
    EXPECT_EQ(icon->sprite(), page->clampIcon);
}

TEST_F(DeveloperPage, SavingWritesTheSharedAssetForEveryHolderForTheRun) {
    open();
    edit("Player Speed");
    ASSERT_TRUE(g.at(kEditor)->activeInHierarchy());
    EXPECT_EQ(g.component<engine::Text>(std::string(kEditor) + "/Card/Name")->text(),
              "Player Speed");
    EXPECT_EQ(row("Value").text(), "5.5");
    // type() adds to the text already in the field, so the old value has to be erased first;
    // otherwise the field would read "5.57.25".
    while (!row("Value").text().empty()) {
        row("Value").erase();
    }
    row("Value").type("7.25");
    press("Save Button");
    EXPECT_FALSE(g.at(kEditor)->activeInHierarchy());
    EXPECT_EQ(g.at(kRows)->transform().childCount(), 0u) << "the rows are gone";
    EXPECT_FLOAT_EQ(asset<game::FloatVariable>("variables/runner/PlayerSpeed.json")->Value, 7.25f);

    // The same game object starts another level, so its assets stay loaded and the edited value
    // has to reach a player created afterwards.
    ASSERT_TRUE(g.start("Level 2"));  // the next scene holds the same asset
    game::PlayerController* player = nullptr;
    for (engine::SceneObject* tagged : g.world.findWithTag("Player")) {
        // Keeps the first controller found and passes over tagged objects that carry none.
        player = player != nullptr ? player : tagged->getComponent<game::PlayerController>();
    }
    ASSERT_NE(player, nullptr);
    EXPECT_FLOAT_EQ(player->playerSpeed->Value, 7.25f);
    EXPECT_TRUE(g.errors().empty()) << g.errors().front();
}

TEST_F(DeveloperPage, BackAndRefusedSavesLeaveTheAssetAsItWas) {
    open();
    edit("Weapon Power");
    // An upgrade has six fixed rows plus one for each entry of its price list, so six means that
    // the shipped asset's list is empty.
    EXPECT_EQ(g.at(kRows)->transform().childCount(), 6u);
    // Initial Price opens empty with its value as a hint, so this reads "900". Name opens filled,
    // so typing "Plus" gives "WeaponPowerPlus". Saving would change both fields, which makes the
    // unchanged asset below a real check of Back.
    row("Initial Price").type("900");
    row("Name").type("Plus");
    press("Back Button");
    EXPECT_FALSE(g.at(kEditor)->activeInHierarchy());
    auto power = asset<game::UpgradeVariable>("variables/upgrades/WeaponPower.json");
    EXPECT_FLOAT_EQ(power->InitialPrice, 50.0f);
    EXPECT_EQ(power->UpgradeName, "WeaponPower");

    edit("Weapon Power");
    EXPECT_EQ(row("Initial Price").text(), "") << "typed text went with Back";
    EXPECT_EQ(row("Name").text(), "WeaponPower");
    row("Initial Price").type("900");
    row("Increase Per Level").type("-");  // "30-": the filter keeps "30"
    // The input accepts a lone point as the beginning of a decimal, but saving cannot read it as a
    // number. The valid 900 in the row above it shows that the texts are checked before any of
    // them is written.
    row("Initial Value").type(".");
    press("Save Button");
    EXPECT_TRUE(g.at(kEditor)->activeInHierarchy()) << "a refused save keeps the editor open";
    EXPECT_EQ(g.component<engine::Text>(std::string(kEditor) + "/Card/Message")->text(),
              "Initial Value: not a number");
    EXPECT_FLOAT_EQ(power->InitialPrice, 50.0f) << "not even the good rows";
    EXPECT_EQ(cardText("Price"), "50");
}

TEST_F(DeveloperPage, AChangedUpgradePricesAndNamesItsCardAtOnce) {
    g.world.store().setFloat("TotalCurrency", 2000.0f);
    // The level key is the upgrade's name followed by "Level", so this prepares the key that the
    // card will read once the upgrade is renamed to "Power".
    g.world.store().setInt("PowerLevel", 3);
    ASSERT_TRUE(g.start("Level 1"));
    open();
    edit("Weapon Power");
    row("Initial Price").type("1500");
    while (!row("Name").text().empty()) {
        row("Name").erase();
    }
    row("Name").type("Power");
    press("Save Button");
    // Level 3 of the renamed upgrade: 1500 + 2 x 30 + 10 x 2 x 1 / 2.
    EXPECT_EQ(cardText("Level"), "LEVEL 3") << "the level is read under the new name";
    // The sum is 1500 + 60 + 10 = 1570, shown in thousands with one decimal: 1.57 becomes 1.6.
    EXPECT_EQ(cardText("Price"), "1.6K");
    EXPECT_EQ(cardText("Name"), "Power");
    g.tap(std::string(kPage) + "/Card/Back Button");
    g.tap(kPowerCard);
    // The purchase takes the exact 1570 and not the rounded 1600 on the card, leaving 430. It also
    // raises the level stored under the new name from 3 to 4.
    EXPECT_FLOAT_EQ(g.world.store().getFloat("TotalCurrency"), 2000.0f - 1570.0f);
    EXPECT_EQ(g.world.store().getInt("PowerLevel"), 4);
    EXPECT_EQ(g.world.store().getInt("WeaponPowerLevel"), 1)
        << "the old name's key stays as it was";
}

TEST_F(DeveloperPage, RestartWipesTheStoreAndStartsOverAtTheFirstLevel) {
    // The values are stored before the level starts and all differ from what a new game has, so
    // each check after the restart can tell a wiped key from one left alone.
    g.world.store().setInt("Level", 4);
    g.world.store().setInt("CurrentCharacter", 3);
    g.world.store().setFloat("TotalCurrency", 900.0f);
    ASSERT_TRUE(g.start("Level 4"));
    open();
    g.tap(std::string(kPage) + "/Card/Restart Button");
    // The tap does not have to change the scene at once; the results are read after two more
    // frames.
    g.frames(2);
    EXPECT_EQ(g.world.scenes().activeSceneName(), "Level 1");
    EXPECT_EQ(g.world.store().getInt("Level"), 1);
    EXPECT_FLOAT_EQ(g.world.store().getFloat("Version"), 1.0f);
    EXPECT_FLOAT_EQ(g.world.store().getFloat("TotalCurrency"), 0.0f);
    EXPECT_FALSE(g.world.store().hasKey("CurrentCharacter")) << "erased, and not a first-run key";
    // The wipe and the new first-run values must already be flushed, so that quitting right after
    // a restart does not bring the old progress back.
    EXPECT_FALSE(g.world.store().hasUnflushedChanges());
}

TEST_F(DeveloperPage, EveryCardAndEditorTextSitsInItsBox) {
    engine::FontAtlas font;
    ASSERT_EQ(font.problem(), "");
    engine::GlyphWriter glyphs(font);
    app::LayoutScanner scanner(glyphs);
    // Every kind, a list longer than a page of rows, and the longest labels.
    auto ints = std::make_shared<game::IntListVariable>();
    // Eight entries and the ID make nine rows, which takes the editor's pager past its first page.
    ints->Value = {1, 2, 3, 4, 5, 6, 7, 8};
    auto floats = std::make_shared<game::FloatListVariable>();
    // The largest float, written out in full, has 39 digits and so gives a very wide text for a
    // value box.
    floats->Value = {340282346638528859811704183484516925440.0f};
    // This is a reference to the page's live list, so the extra assets are added before the page
    // opens and get list buttons too. The editor loop below walks the same list and covers them as
    // well.
    std::vector<std::shared_ptr<engine::Asset>>& listed =
        g.component<game::VariablesData>(kPage)->Variables;
    for (std::shared_ptr<engine::Asset> extra : std::vector<std::shared_ptr<engine::Asset>>{
             ints, floats, std::make_shared<game::BoolVariable>(),
             std::make_shared<game::IntVariable>()}) {
        listed.push_back(extra);
    }
    // The texts of the card on top; the ones below lie under its veil.
    auto problems = [&](const std::string& where, const char* card) {
        for (const app::LayoutProblem& p : scanner.scan(g.world)) {
            if (p.path.starts_with(card)) {
                // ADD_FAILURE does not stop the test, so one run reports every text that does not
                // fit.
                ADD_FAILURE() << where << ": " << p.path << ": " << p.what;
            }
        }
    };
    open();
    auto* pager = g.component<game::ListPager>(kList);
    auto* editor = g.component<game::SetVariables>(kEditor);
    for (int page = 0; page < pager->PageCount(); ++page) {
        pager->ShowPage(page);
        // The frame lets the newly shown page be laid out before the scanner measures it.
        g.frames(1);
        problems("list page " + std::to_string(page + 1), kPage);
    }
    for (const std::shared_ptr<engine::Asset>& variable : listed) {
        // The editor is filled directly and not through taps, so variables on any list page are
        // reached without paging. Set comes first and activation second, so the editor appears
        // with its rows in place.
        editor->Set(variable);
        editor->object().setActive(true);
        auto* rows = g.component<game::ListPager>(kRows);
        for (int page = 0; page < rows->PageCount(); ++page) {
            rows->ShowPage(page);
            g.frames(1);
            problems(std::string(variable->typeName()) + " page " + std::to_string(page + 1),
                     kEditor);
        }
        // Back drops the rows before the next variable is set, so rows of two variables do not
        // mix. The check on inputFields after the loop confirms that none are left over.
        editor->Back();
    }
    EXPECT_EQ(editor->inputFields.size(), 0u);
    EXPECT_TRUE(g.errors().empty()) << g.errors().front();
}
