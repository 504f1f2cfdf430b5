// Reading the touch scripts of --input-script: the steps and the message of a bad line.
#include "scenes/InputScript.h"

#include "engine/input/Input.h"

#include <gtest/gtest.h>

// Each test hands a whole script as one string to ParseInputScript, which reports through its
// return value (nullopt for success, otherwise a message) and fills the caller's vector with steps
// in script order. One step type serves the different commands, so a test checks the kind first
// and then the fields that command uses. The return value and the step count are asserted before
// any indexing, because a failed ASSERT leaves the test and so prevents a read past the end. The
// last test covers refusals, where the message and the untouched vector matter.
TEST(InputScriptTest, ReadsWaitsTapsAndDragsAndSkipsCommentsAndBlankLines)
{
    std::vector<InputScriptStep> steps;
    // Five lines go in and three steps come out: the comment and the blank line leave no empty
    // step behind, and the indent before tap is dropped.
    ASSERT_EQ(
        ParseInputScript("# open the level\nwait 10\n\n  tap SolveButton\ndrag Player 6 -0.5 30\n", steps),
        std::nullopt);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].kind, InputScriptStep::Kind::Wait);
    EXPECT_EQ(steps[0].frames, 10);
    EXPECT_EQ(steps[1].kind, InputScriptStep::Kind::Tap);
    EXPECT_EQ(steps[1].object, "SolveButton");
    EXPECT_EQ(steps[2].kind, InputScriptStep::Kind::Drag);
    EXPECT_EQ(steps[2].object, "Player");
    EXPECT_FLOAT_EQ(steps[2].dx, 6.0f);
    EXPECT_FLOAT_EQ(steps[2].dy, -0.5f);
    EXPECT_EQ(steps[2].frames, 30);
}

TEST(InputScriptTest, ReadsKeysWithTheirModifiers)
{
    std::vector<InputScriptStep> steps;
    ASSERT_EQ(ParseInputScript("key tab\nkey ctrl+shift+z\nkey shift+tab\n", steps), std::nullopt);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].kind, InputScriptStep::Kind::Key);
    EXPECT_EQ(steps[0].key, int(engine::KeyCode::Tab));
    EXPECT_EQ(steps[0].modifiers, engine::ModNone);
    EXPECT_EQ(steps[1].key, int(engine::KeyCode::Z));
    // Modifiers are bit flags joined with |, so ctrl+shift+z is a single step for Z with both bits
    // set, not three key steps.
    EXPECT_EQ(steps[1].modifiers, engine::ModCtrl | engine::ModShift);
    EXPECT_EQ(steps[2].modifiers, engine::ModShift);
}

TEST(InputScriptTest, ReadsSwipesInScreenPixelsAndShots)
{
    std::vector<InputScriptStep> steps;
    ASSERT_EQ(ParseInputScript("swipe 540 600 0 900.5 20\nshot /tmp/home.png\n", steps), std::nullopt);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].kind, InputScriptStep::Kind::Swipe);
    EXPECT_FLOAT_EQ(steps[0].x, 540.0f);
    EXPECT_FLOAT_EQ(steps[0].y, 600.0f);
    EXPECT_FLOAT_EQ(steps[0].dx, 0.0f);
    // The second pair is an offset, not an end point: from 540,600 the swipe moves by 0,900.5 and
    // so ends at 540,1500.5.
    EXPECT_FLOAT_EQ(steps[0].dy, 900.5f);
    EXPECT_EQ(steps[0].frames, 20);
    EXPECT_EQ(steps[1].kind, InputScriptStep::Kind::Shot);
    EXPECT_EQ(steps[1].object, "/tmp/home.png");
}

// Blanks inside quotes belong to the name, as the two before 12 show, while those around a quoted
// word only separate. The numbers after a quoted name still parse as usual, and the quotes
// themselves are not stored.
TEST(InputScriptTest, ANameInQuotesKeepsItsBlanks)
{
    std::vector<InputScriptStep> steps;
    ASSERT_EQ(ParseInputScript("tap \"Level 5\"\n  tap   \"Panel 1/Viewport/Buttons/Level  12\"  \n"
                               "drag \"Red car\" 2 0 10\nshot \"/tmp/a b.png\"\ntap \"#1\"\n",
                               steps),
              std::nullopt);
    ASSERT_EQ(steps.size(), 5u);
    EXPECT_EQ(steps[0].object, "Level 5");
    EXPECT_EQ(steps[1].object, "Panel 1/Viewport/Buttons/Level  12");
    EXPECT_EQ(steps[2].kind, InputScriptStep::Kind::Drag);
    EXPECT_EQ(steps[2].object, "Red car");
    EXPECT_FLOAT_EQ(steps[2].dx, 2.0f);
    EXPECT_EQ(steps[2].frames, 10);
    EXPECT_EQ(steps[3].object, "/tmp/a b.png");
    EXPECT_EQ(steps[4].object, "#1") << "a quoted word is a name, not a comment";
}

TEST(InputScriptTest, ABadLineIsNamedAndNothingIsTaken)
{
    // Messages are compared whole, so a change of wording in the parser must be repeated here.
    // Lines count from 1. A wrong number of words gets the list of commands and the line as
    // written, while a bad value in a complete command is quoted by itself.
    const struct
    {
        const char* script;
        const char* message;
    } cases[] = {
        {"wait 1\nwait ten\n", "line 2: 'ten' is not a number of frames"},
        {"wait -3\n", "line 1: '-3' is not a number of frames"},
        {"drag Player right 0 5\n", "line 1: the offset 'right 0' is not two numbers"},
        {"drag Player 1 0 0\n", "line 1: '0' is not a number of frames above 0"},
        {"key ctrl+\n", "line 1: 'ctrl+' is not a key"},
        {"key f13\n", "line 1: 'f13' is not a key"},
        {"swipe 10 x 0 5 3\n", "line 1: the point '10 x' is not two numbers"},
        {"swipe 10 10 0 up 3\n", "line 1: the offset '0 up' is not two numbers"},
        {"swipe 10 10 0 5 0\n", "line 1: '0' is not a number of frames above 0"},
        {"tap\n", "line 1: expected 'wait N', 'tap NAME', 'drag NAME DX DY N', 'key KEY', 'swipe X Y DX DY "
                  "N' or 'shot FILE', got 'tap'"},
        {"shot\n", "line 1: expected 'wait N', 'tap NAME', 'drag NAME DX DY N', 'key KEY', 'swipe X Y DX DY "
                   "N' or 'shot FILE', got 'shot'"},
        {"tap \"Level 5\n", "line 1: a quote is not closed"},
        {"wait 1\ntap \"\"\n", "line 2: an empty name names no object"},
        {"tap \"Level\" 5\n",
         "line 1: expected 'wait N', 'tap NAME', 'drag NAME DX DY N', 'key KEY', 'swipe X Y "
         "DX DY N' or 'shot FILE', got 'tap \"Level\" 5'"},
        {"click SolveButton\n", "line 1: expected 'wait N', 'tap NAME', 'drag NAME DX DY N', 'key KEY', "
                                "'swipe X Y DX DY N' or 'shot FILE', got 'click SolveButton'"},
    };
    for (const auto& c : cases)
    {
        // One default step is put in beforehand so that both clearing and appending show up. For
        // "wait 1\nwait ten" the first line is good, yet the size must stay 1, not become 2.
        std::vector<InputScriptStep> steps{InputScriptStep{}};
        EXPECT_EQ(ParseInputScript(c.script, steps), std::optional<std::string>(c.message)) << c.script;
        EXPECT_EQ(steps.size(), 1u) << "a refused script leaves the steps alone";
    }
}
