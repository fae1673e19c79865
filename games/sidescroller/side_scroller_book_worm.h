#pragma once
// A question list held in the side-scrolling scene. Only data: nothing reads it yet.
// `correctAnswer` counts from 0 (the first entry of `answers`).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace pel::sidescroller {

struct BookWormQuestion {
    std::string question;
    std::vector<std::string> answers;
    int32_t correctAnswer = 0;
};

class BookWorm : public Component {
public:
    std::vector<BookWormQuestion> bookWorkQuestions;

    void DumpFields(FieldSink& out) const override;
};

}  // namespace pel::sidescroller
