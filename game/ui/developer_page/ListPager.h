// ListPager: lays a list of rows out in a column from the top of its object's
// rect and shows them a page at a time, with previous and next buttons and a
// "1 / 3" page count. The developer page's list and its editor's rows use it, so
// any number of variables or list elements fits the card.
//
// Design note. The pager owns the rows' places and active flags: a row off the
// shown page is inactive. A button shows only while there is a page its way, and
// a list that fits one page hides the count too. It keeps Refs to its rows, so a row destroyed
// elsewhere simply drops out at the next SetItems.
#pragma once

#include <vector>

#include "engine/assets/FieldTable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

class ListPager final : public engine::Component {
    ENGINE_COMPONENT(ListPager)

  public:
    int itemsPerPage = 6;                        // rows on one page (at least 1)
    float itemHeight = 120.0f;                   // height of a row, canvas units
    float itemSpacing = 16.0f;                   // gap between rows, canvas units
    engine::Ref<engine::Button> previousButton;  // turns to the page before
    engine::Ref<engine::Button> nextButton;      // turns to the page after
    engine::Ref<engine::Text> pageText;          // "2 / 3"

    // Fields of scene files, named as the members above.
    static void describe(engine::FieldTable<ListPager>& f);

    // Takes `items` as the rows, in order, and shows the first page.
    void SetItems(std::vector<engine::Ref<engine::SceneObject>> items);
    // Shows page `page` (from 0), kept within the pages there are.
    void ShowPage(int page);
    // The page after the shown one, if there is one.
    void NextPage();
    // The page before the shown one, if there is one.
    void PreviousPage();
    // Pages the rows fill (1 for an empty list).
    int PageCount() const;
    // The page shown, from 0.
    int Page() const { return page_; }

  protected:
    void onCreate() override;

  private:
    int perPage() const;
    void placeRow(engine::SceneObject& row, int slot) const;
    void refreshControls();

    std::vector<engine::Ref<engine::SceneObject>> items_;
    int page_ = 0;
};

}  // namespace game
