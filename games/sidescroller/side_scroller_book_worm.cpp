/*
 * Reports only how many questions are held, not their texts or answers.
 */
#include "games/sidescroller/side_scroller_book_worm.h"

#include "platform/core/dump.h"

namespace pel::sidescroller {

void BookWorm::DumpFields(FieldSink& out) const {
    out.Field("questions", static_cast<int>(bookWorkQuestions.size()));
}

}  // namespace pel::sidescroller
