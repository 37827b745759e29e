/*
 * Checks the remaining-time text of the construction timer and the separators that a layout keeps
 * between its children. The timer part is a plain table of texts, while the separator part adds
 * and destroys children and steps a frame before each count, because the separators are brought up
 * to date then.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/content/Resources.h"
#include "platform/object/GameObject.h"
#include "platform/time/TimeSpan.h"
#include "platform/ui/layout/RectTransform.h"
#include "ui/UiContentFixture.h"
#include "ui/widgets/BuildingProgressTimerView.h"
#include "ui/widgets/LayoutSeparators.h"

using namespace quillon;
using namespace quillon::platform;

namespace {

class ContentWidgetsTest : public quillon::testing::UiContentFixture {
protected:
    ContentWidgetsTest() : UiContentFixture("hud") {}
};

TEST_F(ContentWidgetsTest, ConstructionTimerLeavesOutEmptyHoursAndMinutesAndWholeDays) {
    struct Case {
        TimeSpan Remaining;
        const char* Text;
    };
    // Empty hours and minutes vanish but their spaces stay, hence the two blanks in "1h  7s".
    // Seconds are shown even at zero, and 25 hours print as 1h because the whole day is dropped.
    const Case cases[] = {
        {TimeSpan(1, 5, 3), "1h 5m 3s"},
        {TimeSpan(0, 5, 3), " 5m 3s"},
        {TimeSpan(0, 0, 3), "  3s"},
        {TimeSpan(25, 0, 7), "1h  7s"},
        {TimeSpan(), "  0s"},
    };
    for (const Case& c : cases) EXPECT_EQ(BuildingProgressTimerView::RemainingText(c.Remaining), c.Text);
}

TEST_F(ContentWidgetsTest, SeparatorsSitBetweenNeighbouringChildren) {
    GameObject* list = CreateUiObject("List");
    // Kept inactive until the prefab is assigned, so the component first becomes active with a
    // prefab to copy.
    list->SetActive(false);
    auto* separators = list->AddComponent<LayoutSeparators>();
    separators->_separatorPrefab = Resources::Load<Template>("Views/Separator");
    list->SetActive(true);
    std::vector<GameObject*> items;
    for (int i = 0; i < 4; ++i) items.push_back(CreateUiObject("Item" + std::to_string(i), list));
    StepFrames(1);
    ASSERT_EQ(separators->Separators().size(), 3u) << LogText();
    for (std::size_t i = 0; i < 3; ++i) {
        // Items and separators alternate, so four items occupy 0, 2, 4 and 6 and the separators 1,
        // 3 and 5.
        EXPECT_EQ(separators->Separators()[i]->GetTransform()->GetSiblingIndex(), static_cast<int>(2 * i + 1));
    }
    // Two of four items remain, so the separator count must shrink from three to one, again at
    // index 1.
    Object::DestroyImmediate(items[0]);
    Object::DestroyImmediate(items[1]);
    StepFrames(1);
    ASSERT_EQ(separators->Separators().size(), 1u);
    EXPECT_EQ(separators->Separators()[0]->GetTransform()->GetSiblingIndex(), 1);
    Object::DestroyImmediate(items[2]);
    StepFrames(1);
    EXPECT_TRUE(separators->Separators().empty()) << "one real child: no separator";
}

}  // namespace
