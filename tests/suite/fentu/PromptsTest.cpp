// The prompter a thread shows boxes through: default answers, scoped replacement per thread.
// (Kept beside the class library's tests, whose failures are what it carries.)
#include <gtest/gtest.h>

#include <thread>

#include "platform/window/Prompts.h"

namespace window {
namespace {

// With Yes and No offered and no default named, the answer is Yes. A default outside the offered
// set falls back the same way, and even an empty set answers BUTTON_OK.
TEST(Prompts, DefaultAnswerIsTheDefaultButtonWhenItIsOfferedElseTheFirst) {
    struct Case {
        Buttons buttons;
        int defaultButton;
        int answer;
    };
    for (const Case& c :
         {Case{BUTTON_OK, 0, BUTTON_OK}, Case{BUTTON_YES + BUTTON_NO, BUTTON_NO, BUTTON_NO},
          Case{BUTTON_YES + BUTTON_NO, 0, BUTTON_YES},
          Case{BUTTON_OK + BUTTON_CANCEL, BUTTON_YES, BUTTON_OK},  // not offered
          Case{0, 0, BUTTON_OK}})
        EXPECT_EQ(DefaultAnswer(c.buttons, c.defaultButton), c.answer)
            << c.buttons << "/" << c.defaultButton;
}

TEST(Prompts, AScopedPrompterServesOnlyItsThreadAndIsUndoneAtScopeEnd) {
    RecordingPrompter outer, inner;
    // Declared in the outer scope, so it outlives b: the undoing runs in the reverse order of the
    // replacing.
    ScopedPrompter a(outer);
    {
        ScopedPrompter b(inner);
        inner.PlanAnswer(BUTTON_NO);
        EXPECT_EQ(CurrentPrompter().Message("Delete?|Really", "Question", Icon::Question,
                                            BUTTON_YES + BUTTON_NO, BUTTON_YES),
                  BUTTON_NO);
        // Starts as true, so the check passes only if the thread really ran and compared; join
        // makes the write visible before it is read.
        bool otherThreadSawInner = true;
        std::thread([&] { otherThreadSawInner = &CurrentPrompter() == &inner; }).join();
        EXPECT_FALSE(otherThreadSawInner);
    }
    // With b gone, this call must reach outer again and leave inner with its single message.
    CurrentPrompter().Stop("driver message");
    ASSERT_EQ(inner.Messages().size(), 1u);
    EXPECT_EQ(inner.Messages()[0].text, "Delete?|Really") << "lines are split by displays only";
    ASSERT_EQ(outer.Stops().size(), 1u);
    EXPECT_EQ(outer.Stops()[0].text, "driver message");
}

}  // namespace
}  // namespace window
