// What each of the item editor's questions writes in the info panel: its
// labels and where its answer is typed and later shown. Its field and
// digits are in its terms.
#pragma once

#include <array>
#include <cstddef>

#include "round/round_terms.h"

namespace editors {

struct Label {
  const char* text;
  int x;
  int y;
};

struct QuestionText {
  rounds::Question question;
  Label first;
  Label second;  // no text when the question has one label
  int answer_x;
  int answer_y;
};

inline constexpr std::array<QuestionText, rounds::kQuestions> kQuestionTexts{{
    {rounds::Question::kMove, {"First move?", 456, 380}, {"0.L 1.R ..", 456, 388}, 536, 388},
    {rounds::Question::kSpeed, {"Speed:", 552, 372}, {}, 600, 372},
    {rounds::Question::kEnergy, {"Enuge:", 552, 380}, {}, 600, 380},
    {rounds::Question::kFireEnergy, {"Enuge?", 456, 380}, {}, 512, 380},
    {rounds::Question::kFireTime, {"Change fire time?", 456, 388}, {}, 600, 388},
    {rounds::Question::kBoxAmount, {"How?", 552, 372}, {}, 584, 372},
    {rounds::Question::kBoxEffect,
     {"+- 0.1.Enuge 2.3.Time", 456, 380},
     {"4.5.Score 6.7.cross", 456, 388},
     616,
     388},
}};
static_assert(rounds::in_question_order(kQuestionTexts));

inline const QuestionText& text_of(rounds::Question q) {
  return kQuestionTexts[static_cast<std::size_t>(q)];
}

// The background editor's one question, a bridge's first move: the item
// editor's move question in the same place, its answer typed one digit
// further right (where the panel shows a placed bridge's move too).
inline constexpr const QuestionText& kItemMoveText = kQuestionTexts[0];
static_assert(kItemMoveText.question == rounds::Question::kMove);
inline constexpr QuestionText kBridgeMoveText{rounds::Question::kMove, kItemMoveText.first,
                                              kItemMoveText.second, 544, kItemMoveText.answer_y};

}  // namespace editors
