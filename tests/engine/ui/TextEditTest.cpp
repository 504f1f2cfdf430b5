// The text field's editing: typing at the caret, erasing whole characters of any length in
// UTF-8, keyboard selection, the character limit, and the field reacting to the keyboard.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/KeyboardFocus.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextEdit.h"
#include "engine/ui/UiFixture.h"

using engine::TextEdit;

TEST(TextEdit, TypingGoesInAtTheCaretAndReplacesASelection)
{
    TextEdit edit;
    edit.Insert("hllo");
    edit.MoveHome(false);
    edit.MoveRight(false);
    edit.Insert("e");
    EXPECT_EQ(edit.text(), "hello");
    EXPECT_EQ(edit.caret(), 2u);

    // Shift+Right twice selects "ll"; typing replaces it.
    edit.MoveRight(true);
    edit.MoveRight(true);
    EXPECT_EQ(edit.selectedText(), "ll");
    edit.Insert("LL");
    EXPECT_EQ(edit.text(), "heLLo");
    EXPECT_FALSE(edit.hasSelection());

    // Left without shift collapses a selection to its start instead of moving past it.
    edit.MoveHome(true);
    edit.MoveLeft(false);
    EXPECT_EQ(edit.caret(), 0u);
    edit.SelectAll();
    EXPECT_TRUE(edit.Backspace());
    EXPECT_EQ(edit.text(), "");
    EXPECT_FALSE(edit.Backspace());
    EXPECT_FALSE(edit.Delete());
}

TEST(TextEdit, MultiByteCharactersAreMovedOverAndErasedWhole)
{
    // ü (2 bytes), 中 (3 bytes), 😀 (4 bytes).
    TextEdit edit;
    edit.Insert("a\xC3\xBC\xE4\xB8\xAD\xF0\x9F\x98\x80");
    EXPECT_EQ(edit.length(), 4);

    edit.MoveLeft(false); // before 😀
    EXPECT_EQ(edit.caret(), 6u);
    EXPECT_TRUE(edit.Backspace()); // erases 中
    EXPECT_EQ(edit.text(), "a\xC3\xBC\xF0\x9F\x98\x80");
    EXPECT_TRUE(edit.Delete()); // erases 😀
    EXPECT_EQ(edit.text(), "a\xC3\xBC");
    edit.MoveLeft(true);
    EXPECT_EQ(edit.selectedText(), "\xC3\xBC");

    // A caret put inside a character lands on its start.
    edit.SetCaret(2);
    EXPECT_EQ(edit.caret(), 1u);
}

TEST(TextEdit, InvalidBytesAndControlCharactersAreDropped)
{
    TextEdit edit;
    // A stray continuation byte, a cut-off 3-byte sequence, an overlong '/', a tab and a newline.
    edit.Insert(std::string("a\x80"
                            "b\xE4\xB8"
                            "c\xC0\xAF"
                            "d\te\nf"));
    EXPECT_EQ(edit.text(), "abcdef");
}

TEST(TextEdit, TheLimitCountsCharactersAndCutsWhatDoesNotFit)
{
    TextEdit edit;
    edit.characterLimit = 3;
    edit.Insert("\xE4\xB8\xAD\xE6\x96\x87"); // 中文: 2 characters, 6 bytes
    EXPECT_TRUE(edit.Insert("abc"));
    EXPECT_EQ(edit.text(), "\xE4\xB8\xAD\xE6\x96\x87"
                           "a");
    EXPECT_FALSE(edit.Insert("x")); // full
    // Replacing a selection frees its room first.
    edit.SelectAll();
    EXPECT_TRUE(edit.Insert("wxyz"));
    EXPECT_EQ(edit.text(), "wxy");
    edit.SetText("too long for it");
    EXPECT_EQ(edit.text(), "too");
    EXPECT_EQ(edit.caret(), 3u);
}

class InputFieldTest : public UiFixture
{
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        engine::Input::Reset();
        engine::GameObject& go = Element(*canvasObject, "Field", {0, 0}, {400, 100});
        go.AddComponent<engine::Image>();
        engine::GameObject& textObject = go.CreateChild("Text");
        engine::RectOf(textObject).Stretch();
        field = &go.AddComponent<engine::InputField>();
        field->textComponent = &textObject.AddComponent<engine::Text>();
        field->onEndEdit.AddListener([this](const std::string& t) { ended.push_back(t); });
        field->onValueChanged.AddListener([this](const std::string&) { ++changes; });
        Tick();
    }
    void TearDown() override
    {
        engine::Input::Reset();
        UiFixture::TearDown();
    }
    // A frame with the keyboard and touches queued since the last one.
    void Tick()
    {
        engine::Input::Update();
        Frame();
    }
    engine::InputField* field = nullptr;
    std::vector<std::string> ended;
    int changes = 0;
};

TEST_F(InputFieldTest, KeysEditTheFocusedFieldOnlyAndReturnOrEscapeEndTheEdit)
{
    engine::Input::TextTyped("ignored");
    Tick();
    EXPECT_EQ(field->text(), ""); // not focused

    Click(ScreenAt({0, 0}));
    Tick();
    ASSERT_TRUE(field->isFocused());
    EXPECT_TRUE(engine::Input::textInput());
    engine::Input::TextTyped("12\xC3\xBC");
    engine::Input::KeyDown(engine::KeyCode::Backspace);
    engine::Input::KeyDown(engine::KeyCode::Home);
    engine::Input::KeyDown(engine::KeyCode::Right, engine::ModShift);
    Tick();
    EXPECT_EQ(field->text(), "12");
    EXPECT_EQ(field->edit().selectedText(), "1");
    EXPECT_EQ(field->textComponent->text(), "12");
    EXPECT_EQ(changes, 1);

    engine::Input::KeyDown(engine::KeyCode::Enter);
    Tick();
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(engine::Input::textInput());
    EXPECT_EQ(ended, std::vector<std::string>{"12"});

    // Escape gives back the text the edit started with.
    field->ActivateInputField();
    engine::Input::TextTyped("345");
    engine::Input::KeyDown(engine::KeyCode::Escape);
    Tick();
    EXPECT_EQ(field->text(), "12");
    EXPECT_EQ(ended.back(), "12");
}

TEST_F(InputFieldTest, AnIntegerFieldTakesDigitsAndOneLeadingMinus)
{
    field->SetContentType(engine::InputField::ContentType::IntegerNumber);
    field->ActivateInputField();
    engine::Input::TextTyped("-1a-2.5");
    Tick();
    EXPECT_EQ(field->text(), "-125");
    engine::Input::KeyDown(engine::KeyCode::Home);
    engine::Input::TextTyped("7-");
    Tick();
    EXPECT_EQ(field->text(), "-125"); // nothing goes before the sign, no second sign
}

TEST_F(InputFieldTest, APressOutsideEndsTheEdit)
{
    field->ActivateInputField();
    Tick();
    engine::Input::FingerDown(0, ScreenAt({0, 600}));
    Tick();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended.size(), 1u);
}

TEST_F(InputFieldTest, KeyboardNavigationStandsAsideWhileTheFieldIsEdited)
{
    engine::GameObject& other = Element(*canvasObject, "Other", {0, -300}, {200, 100});
    other.AddComponent<engine::Image>();
    auto& button = other.AddComponent<engine::Button>();
    auto& focus = canvasObject->AddComponent<engine::KeyboardFocus>();
    focus.Focus(field);
    field->SetTextWithoutNotify("ab");
    engine::Input::KeyDown(engine::KeyCode::Enter); // a focused field starts its edit on Enter
    Tick();
    ASSERT_TRUE(field->isFocused());
    engine::Input::KeyDown(engine::KeyCode::Down);
    engine::Input::KeyDown(engine::KeyCode::Left);
    Tick();
    EXPECT_EQ(focus.focused(), field);
    EXPECT_EQ(field->edit().caret(), 1u);

    // The Enter that ends the edit is not taken again as a press of the focused field.
    engine::Input::KeyDown(engine::KeyCode::Enter);
    Tick();
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(engine::Input::textInput());
    engine::Input::KeyDown(engine::KeyCode::Down);
    Tick();
    EXPECT_EQ(focus.focused(), &button);
}
