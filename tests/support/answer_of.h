// SPDX-License-Identifier: MIT
#pragma once

#include "platform/failure.h"
#include "shell/working_directory.h"

#include <optional>

// The answer that `ask` (a choice or an entry, handed the callback) gives
// on the spot, as it does with a file-system worker that waits for every
// answer: nothing when it succeeded, otherwise why not. A question left
// unanswered is a failure of its own.
template <typename Ask> std::optional<Failure> answerOf(Ask&& ask)
{
    std::optional<std::optional<Failure>> answer;
    ask([&answer](const std::optional<Failure>& failure) { answer = failure; });
    if (!answer)
        return Failure{-1, QStringLiteral("not answered on the spot")};
    return *answer;
}
