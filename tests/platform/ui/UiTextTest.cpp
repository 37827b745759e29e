/*
 * Checks the text side of the UI: how markup becomes styled elements, sprites and links, how
 * glyphs are measured and placed, how an input field filters and reports text, and how UTF-8 is
 * decoded. The label tests set a marked-up string and read back the parsed elements, the plain
 * text or the layout. Several of them change a property afterwards and read again, since parsing,
 * layout and preferred size must follow each change. Tests that install their own metrics put the
 * default back before they check anything.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/UiTestSupport.h"
#include "platform/ui/controls/InputField.h"
#include "platform/ui/graphics/RichText.h"
#include "platform/ui/graphics/Sprite.h"
#include "platform/ui/graphics/TextLabel.h"
#include "platform/ui/graphics/TextMetrics.h"
#include "platform/ui/graphics/Utf8.h"

using namespace quillon::platform;
using quillon::testing::UiFixture;

namespace {

class UiTextTest : public UiFixture {
protected:
    UiTextTest() {
        auto resources = std::make_shared<SpriteAtlas>("Resources");
        resources->Add(Sprite("gold", "ui/resources.png", Rect(0, 0, 32, 32)));
        resources->Add(Sprite("orb", "ui/resources.png", Rect(32, 0, 32, 32)));
        auto icons = std::make_shared<SpriteAtlas>("Icons");
        icons->Add(Sprite("star", "ui/icons.png", Rect(0, 0, 16, 16)));
        // The order matters: tags that name no set look in Icons, where index 0 is "star".
        SpriteAtlasLibrary::Current()->Add(icons);  // the first set is the default
        SpriteAtlasLibrary::Current()->Add(resources);
    }

    TextLabel* MakeLabel(const std::string& text, Vector2 size = {400, 100}, float fontSize = 20) {
        GameObject* canvas = MakeCanvas("Canvas");
        RectTransform* rt = MakeRect(canvas, "Label", {0, 0}, size);
        auto* label = rt->GetGameObject()->AddComponent<TextLabel>();
        label->FontSize = fontSize;
        label->SetText(text);
        return label;
    }
};

TEST_F(UiTextTest, ColourStyleAndSizeTagsStyleTheCharactersAndLeaveThePlainText) {
    TextLabel* label = MakeLabel("Upgrade\n<color=\"red\">150</color><b>x</b><size=50%><i>s</i></size><color=#00FF0080>g");
    EXPECT_EQ(label->GetParsedText(), "Upgrade\n150xsg");
    const auto& e = label->Parsed().Elements;
    // Seven letters, one line break, three digits, then x, s and g make 14 elements. Tags take no
    // element, so "150" begins at index 8 and the three styled letters are at 11, 12 and 13.
    ASSERT_EQ(e.size(), 14u);
    EXPECT_FALSE(e[0].HasColor);
    EXPECT_EQ(e[7].Type, TextElement::Kind::LineBreak);
    EXPECT_TRUE(e[8].HasColor);
    EXPECT_EQ(e[8].Tint, Color(1, 0, 0, 1));
    EXPECT_TRUE(e[11].Bold);
    EXPECT_FALSE(e[11].HasColor) << "</color> ends the colour";
    EXPECT_TRUE(e[12].Italic);
    // 50% of the label's 20 px; </size> then brings the next character back to 20.
    EXPECT_FLOAT_EQ(e[12].FontSize, 10.0f);
    EXPECT_FLOAT_EQ(e[13].FontSize, 20.0f);
    // The last two hex digits are the alpha: 0x80 is 128 of 255. This colour tag is never closed
    // and holds to the end of the text.
    EXPECT_NEAR(e[13].Tint.a, 128.0f / 255.0f, 1e-4f);
    EXPECT_EQ(e[13].Tint.g, 1.0f);

    // With rich text off every tag is text.
    label->RichText = false;
    EXPECT_EQ(label->GetParsedText(), label->Text());
}

TEST_F(UiTextTest, SpriteTagsFindSpritesByNameIndexAndSetAndOthersShowAsText) {
    struct Case {
        const char* Markup;
        const char* Set;     // expected sprite set; null when shown as text
        const char* Sprite;
    };
    const Case cases[] = {
        {"<sprite=\"Resources\" index=0>", "Resources", "gold"},
        {"<sprite=\"Resources\" name=\"orb\">", "Resources", "orb"},
        {"<sprite name=\"star\">", "Icons", "star"},
        {"<sprite index=0>", "Icons", "star"},
        {"<sprite=0>", "Icons", "star"},
        {"<sprite name=star tint=1>", "Icons", "star"},
        {"<sprite=\"Resources\" index=7>", nullptr, nullptr},
        {"<sprite=\"Missing\" index=0>", nullptr, nullptr},
        {"<sprite name=\"nope\">", nullptr, nullptr},
        {"<sprite>", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        TextLabel* label = MakeLabel(std::string("Cost 5") + c.Markup);
        const auto& e = label->Parsed().Elements;
        if (c.Set) {
            // "Cost 5" gives six elements and the sprite is the seventh, at index 6. The parsed
            // text leaves the sprite out.
            ASSERT_EQ(e.size(), 7u) << c.Markup;
            EXPECT_EQ(e[6].Type, TextElement::Kind::Sprite) << c.Markup;
            ASSERT_TRUE(e[6].SpriteImage) << c.Markup;
            EXPECT_EQ(e[6].SpriteSet, c.Set) << c.Markup;
            EXPECT_EQ(e[6].SpriteImage->Name(), c.Sprite) << c.Markup;
            EXPECT_EQ(label->GetParsedText(), "Cost 5") << c.Markup;
        } else {
            EXPECT_EQ(label->GetParsedText(), std::string("Cost 5") + c.Markup) << "shown as text: " << c.Markup;
        }
    }
    // A label may name its own default set.
    TextLabel* label = MakeLabel("<sprite index=1>");
    // Icons has just one sprite, so index 1 can only be found once the label looks in Resources.
    label->SpriteSet = "Resources";
    ASSERT_EQ(label->Parsed().Elements.size(), 1u);
    EXPECT_EQ(label->Parsed().Elements[0].SpriteImage->Name(), "orb");
}

TEST_F(UiTextTest, UnknownOrBrokenTagsAreShownAsText) {
    // Unknown tag, bad hex length, unknown colour name, size that is no number, brackets in plain
    // prose, tag never closed, empty tag and colour without a value. Each must come back
    // unchanged, brackets included.
    const char* cases[] = {"a <blink>b</blink>", "<color=#12>x", "<color=chartreuse>x", "<size=big>x", "5 < 6 > 4",
                           "open <b", "<>", "<color>x"};
    for (const char* text : cases) {
        TextLabel* label = MakeLabel(text);
        EXPECT_EQ(label->GetParsedText(), text) << text;
    }
    TextLabel* label = MakeLabel("<noparse><b>raw</b></noparse> <b>bold</b>");
    EXPECT_EQ(label->GetParsedText(), "<b>raw</b> bold");
}

TEST_F(UiTextTest, LinksCarryTheirIdAndTextAndAreFoundAtAPoint) {
    // 20 px font: 10 px per character, 24 px lines. The label is 400 x 100 centred on screen:
    // x 440..840, top edge at y 410.
    TextLabel* label = MakeLabel("Read <link=\"https://example.org/terms\">terms</link> or <link=help>help</link>.");
    ASSERT_EQ(label->Links().size(), 2u);
    EXPECT_EQ(label->Links()[0].Id, "https://example.org/terms");
    EXPECT_EQ(label->Links()[0].Text, "terms");
    EXPECT_EQ(label->Links()[1].Id, "help");
    EXPECT_EQ(label->GetParsedText(), "Read terms or help.");

    // The points aim at the middle of a character: "terms" starts at character 5, so its first
    // letter is centred at 440 + 50 + 5 = 495. "help" starts at character 14. The first line runs
    // from y 410 down to 386, so 400 is inside it and 300 is not.
    EXPECT_EQ(label->LinkIdAt({440 + 5 * 10 + 5, 400}), "https://example.org/terms");
    EXPECT_EQ(label->FindIntersectingLink({440 + 14 * 10 + 5, 400}), 1);
    EXPECT_EQ(label->FindIntersectingLink({440 + 2 * 10 + 5, 400}), -1) << "plain text";
    EXPECT_EQ(label->FindIntersectingLink({440 + 5 * 10 + 5, 300}), -1) << "below the line";

    // Centred text moves the links with it; wrapping moves them to the next line.
    label->Alignment = TextAlignment::Top;
    // The plain text has 19 characters, 190 px in all, so the centred line starts at 640 - 95 =
    // 545.
    const float start = 640 - 19 * 10 / 2.0f;
    EXPECT_EQ(label->LinkIdAt({start + 5 * 10 + 5, 400}), "https://example.org/terms");
    // 90 px hold nine characters. "Read terms" would need ten and "terms or help." fourteen, which
    // gives the two breaks.
    label->GetRectTransform()->SetSizeDelta({90, 100});  // x 595..685, top 410
    label->Alignment = TextAlignment::TopLeft;
    // "Read " fits, "terms or " goes to line 2 ... "help." to line 3.
    EXPECT_EQ(label->Layout().LineWidths.size(), 3u);
    EXPECT_EQ(label->LinkIdAt({595 + 5, 410 - 24 - 12}), "https://example.org/terms");
    EXPECT_EQ(label->LinkIdAt({595 + 5, 410 - 48 - 12}), "help");
}

TEST_F(UiTextTest, InstalledMetricsDecideGlyphPlaces) {
    struct Wide : ITextMetrics {
        float Advance(char32_t code, float fontSize, bool, bool) const override { return code == 'W' ? fontSize : fontSize / 4; }
        float LineHeight(float fontSize) const override { return fontSize; }
    };
    TextMetrics::Set(std::make_shared<Wide>());
    TextLabel* label = MakeLabel("WiW", {400, 100}, 20);
    const TextLayout layout = label->Layout();
    // Reset comes before the ASSERT below, which would leave the test on failure with these
    // metrics still installed. The layout was copied first, so the checks still see the one made
    // with them.
    TextMetrics::Reset();
    ASSERT_EQ(layout.Glyphs.size(), 3u);
    // W is 20 px wide and i is 5, so the second W starts 25 px after the first and the line is 45
    // px long.
    EXPECT_FLOAT_EQ(layout.Glyphs[2].Box.X - layout.Glyphs[0].Box.X, 25.0f);
    EXPECT_FLOAT_EQ(layout.Size.x, 45.0f);
}

TEST_F(UiTextTest, PreferredSizeFollowsTextSizeWidthAndMetrics) {
    // The layout pass asks every frame and gets a remembered answer: it must still follow changes.
    TextLabel* label = MakeLabel("Gate", {400, 100}, 20);
    const Vector2 first = label->PreferredSize();
    EXPECT_EQ(label->PreferredSize(), first);
    label->SetText("Gatehouse");
    const Vector2 longer = label->PreferredSize();
    EXPECT_GT(longer.x, first.x);
    label->FontSize = 40;
    EXPECT_GT(label->PreferredSize().x, longer.x);
    EXPECT_GT(label->PreferredSize().y, longer.y);
    const Vector2 big = label->PreferredSize();
    label->GetRectTransform()->SetSizeDelta({30, 100});  // narrower than a word: wraps, taller
    EXPECT_GT(label->PreferredSize().y, big.y);
    label->WordWrapping = false;
    EXPECT_FLOAT_EQ(label->PreferredSize().y, big.y);
    struct Double : ITextMetrics {
        float Advance(char32_t, float fontSize, bool, bool) const override { return fontSize; }
        float LineHeight(float fontSize) const override { return fontSize * 2; }
    };
    TextMetrics::Set(std::make_shared<Double>());
    // Nothing on the label has changed here, only the installed metrics, so a remembered size must
    // also be dropped when those change. "Gatehouse" has nine characters of 40 px each, and one
    // line is 2 x 40 = 80 px high.
    const Vector2 measured = label->PreferredSize();
    TextMetrics::Reset();
    EXPECT_FLOAT_EQ(measured.x, 9 * 40.0f);
    EXPECT_FLOAT_EQ(measured.y, 80.0f);
}

class UiInputFieldTest : public UiFixture {
protected:
    // A limit of 0 means no limit. Type and limit are set before a test enters any text, since
    // both decide what is kept.
    InputField* MakeField(InputField::ContentType type, int limit = 0) {
        GameObject* canvas = MakeCanvas("Canvas");
        Image* image = MakeImage(canvas, "Field", {0, 0}, {300, 60});
        auto* field = image->GetGameObject()->AddComponent<InputField>();
        field->SetContentType(type);
        field->SetCharacterLimit(limit);
        auto* label = MakeRect(image->GetGameObject(), "Text", {0, 0}, {300, 60})->GetGameObject()->AddComponent<TextLabel>();
        field->TextComponent = label;
        return field;
    }
};

TEST_F(UiInputFieldTest, TextIsFilteredByContentTypeAndCutToTheLimit) {
    struct Case {
        InputField::ContentType Type;
        int Limit;
        const char* Input;
        const char* Expected;
    };
    // Characters that do not fit are dropped and the rest is joined up: "-12a-3.5" as an integer
    // becomes "-1235", with a minus only at the front. A decimal keeps its first point and loses
    // the second. Alphanumeric takes no accented letters. A name loses leading and doubled spaces,
    // gets its capitals corrected and keeps one apostrophe. The space in "Anna M" counts towards
    // the limit of 6.
    const Case cases[] = {
        {InputField::ContentType::Standard, 0, "Hello\nWorld\t!", "HelloWorld!"},
        {InputField::ContentType::Standard, 5, "Quillon", "Quill"},
        {InputField::ContentType::Standard, 3, "ÄÖÜß", "ÄÖÜ"},  // the limit counts characters
        {InputField::ContentType::IntegerNumber, 0, "-12a-3.5", "-1235"},
        {InputField::ContentType::IntegerNumber, 2, "123", "12"},
        {InputField::ContentType::DecimalNumber, 0, "-3.14.15,9", "-3.14159"},
        {InputField::ContentType::Alphanumeric, 0, "Ab_c 9!é", "Abc9"},
        {InputField::ContentType::Name, 0, "  jOHN  o'neil's", "John O'neils"},
        {InputField::ContentType::Name, 6, "anna maria", "Anna M"},
    };
    for (const Case& c : cases) {
        InputField* field = MakeField(c.Type, c.Limit);
        field->SetText(c.Input);
        EXPECT_EQ(field->Text(), c.Expected) << c.Input;
        EXPECT_EQ(field->TextComponent->Text(), c.Expected) << "the label shows the text";
    }
}

TEST_F(UiInputFieldTest, TypingNeedsFocusAndSubmitRaisesSubmitThenEndEdit) {
    MakeEventSystem();
    InputField* field = MakeField(InputField::ContentType::Standard, 8);
    std::vector<std::string> events;
    field->OnValueChanged.AddListener([&](const std::string& t) { events.push_back("changed:" + t); });
    field->OnSubmit.AddListener([&](const std::string& t) { events.push_back("submit:" + t); });
    field->OnEndEdit.AddListener([&](const std::string& t) { events.push_back("end:" + t); });

    field->TypeText("ignored");
    // The text typed without focus also raises no event, as the list compared at the end shows.
    EXPECT_EQ(field->Text(), "");

    // Selecting the object is what gives the field its focus.
    EventSystem::Current()->SetSelectedGameObject(field->GetGameObject());
    ASSERT_TRUE(field->IsFocused());
    field->TypeText("Nick");
    // "Nick" leaves room for four of these seven characters under the limit of 8. The event comes
    // once per call, with the text already cut, and not once per character.
    field->TypeText("name123");
    field->Backspace();
    field->Submit();
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(events, (std::vector<std::string>{"changed:Nick", "changed:Nickname", "changed:Nicknam",
                                                "submit:Nicknam", "end:Nicknam"}));

    // A field that is not interactable takes no focus.
    field->SetInteractable(false);
    field->ActivateInputField();
    EXPECT_FALSE(field->IsFocused());
}

}  // namespace

TEST(Utf8Test, DecodesEachSequenceLengthAndStepsOverBrokenBytesOneAtATime) {
    struct Case {
        std::string bytes;
        // 0 can stand for a broken byte because no case holds a real U+0000.
        std::vector<char32_t> decoded;  // 0 marks a broken byte
    };
    // A hex escape takes in every hex digit that follows it, so the plain characters after one
    // here are z and (, which are not hex digits.
    const Case cases[] = {
        {"A", {U'A'}},
        {"\xC3\xBC", {U'\u00FC'}},
        {"\xE2\x82\xAC", {U'\u20AC'}},
        {"\xF0\x9F\x98\x80", {U'\U0001F600'}},
        {"\x80z", {0, U'z'}},                // stray continuation byte
        {"\xFFz", {0, U'z'}},                // no such lead byte
        {"\xE2\x82", {0, 0}},                // cut off at the end
        {"\xE2(\xAC", {0, U'(', 0}},         // interrupted: the next byte is read again
    };
    for (const Case& c : cases) {
        std::vector<char32_t> got;
        // The loop has no step of its own: Decode moves `i` on, past the whole sequence or past
        // one broken byte. It must always advance, or this would never end.
        for (std::size_t i = 0; i < c.bytes.size();) got.push_back(utf8::Decode(c.bytes, i).value_or(0));
        EXPECT_EQ(got, c.decoded) << ::testing::PrintToString(c.bytes);
    }
}
