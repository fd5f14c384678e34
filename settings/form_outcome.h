// What a step of Save ends in, as the dialog then shows it: an error box or none, and whether the
// dialog stays open so that nothing the user chose is lost without a word.
#pragma once

#include <cstddef>
#include <cstdint>

#include "layoutfiles/model.h"
#include "layoutfiles/text_loss.h"
#include "settings/startup_line.h"

constexpr size_t kOutcomeTextLength = 256;

struct FormOutcome {
  bool staysOpen;
  WChar box[kOutcomeTextLength];  // the error box's text; empty: no box
};

// Nothing to show, and Save goes on.
FormOutcome Proceed();

// The default hint `hint` as the check found it: refused with the reason unless nothing is lost.
FormOutcome HintOutcome(const WChar* hint, const TextLossCheck& check);

// The configuration file written or not. The dialog stays open when it was not; Cancel still leaves.
FormOutcome ConfigWriteOutcome(bool written);

// The start-up entry written or not. A cut line would start nothing, or another program: the user is
// told instead, and the dialog closes, since the settings themselves are saved.
FormOutcome StartUpOutcome(StartUpLine made);
