/*
 * Turns each Save step's result into a FormOutcome. Box sets staysOpen and leaves the text empty,
 * which means no box; Told copies in fixed error text. A hint that would lose anything keeps the
 * dialog open. A failed start-up entry shows a box but closes the dialog, since the settings are
 * already saved.
 */
#include "settings/form_outcome.h"

#include "platform/wtext.h"

namespace {

// Value-initialisation leaves box empty, which the dialog reads as no error box.
FormOutcome Box(bool staysOpen) {
  FormOutcome outcome{};
  outcome.staysOpen = staysOpen;
  return outcome;
}

// An error box with `text`.
FormOutcome Told(bool staysOpen, const WChar* text) {
  FormOutcome outcome = Box(staysOpen);
  wtext::Copy(outcome.box, kOutcomeTextLength, text);
  return outcome;
}

}  // namespace

FormOutcome Proceed() { return Box(false); }

FormOutcome HintOutcome(const WChar* hint, const TextLossCheck& check) {
  // Any loss at all keeps the dialog open, so the hint can be corrected before the next Save.
  FormOutcome outcome = Box(check.loss != TextLoss::None);
  switch (check.loss) {
    case TextLoss::None: break;
    case TextLoss::Character: {
      WChar character[32];
      // check.at picks the character that could not be stored, and its description must fit in 32
      // units.
      DescribeCharacter(hint, static_cast<size_t>(check.at), character, 32);
      wtext::Format(outcome.box, kOutcomeTextLength,
                    u"The settings were not saved: Tarvin.cfg cannot store the character %s of the default "
                    u"hint. Change the hint and save again.",
                    character);
      break;
    }
    case TextLoss::Blank:
      return Told(true,
                  u"The settings were not saved: Tarvin.cfg drops the blanks at the start and end of the "
                  u"default hint. Remove them and save again.");
    case TextLoss::Length:
      // keptCharacters is the number of characters the file would keep, given in the message as
      // %d.
      wtext::Format(outcome.box, kOutcomeTextLength,
                    u"The settings were not saved: the default hint is too long for Tarvin.cfg, which would keep "
                    u"only its first %d characters. Shorten the hint and save again.",
                    check.keptCharacters);
      break;
  }
  return outcome;
}

FormOutcome ConfigWriteOutcome(bool written) {
  // A failed write keeps the dialog open with the error box.
  return written ? Proceed() : Told(true, u"The settings could not be saved to Tarvin.cfg.");
}

FormOutcome StartUpOutcome(StartUpLine made) {
  switch (made) {
    case StartUpLine::Made: break;
    case StartUpLine::TooLong:
      return Told(false,
                  u"The start-up shortcut was not written: the path of the program folder is too long "
                  u"for it. Tarvin will not start with the device.");
    case StartUpLine::Unencodable:
      return Told(false,
                  u"The start-up shortcut was not written: the path of the program folder holds "
                  u"characters the shortcut cannot store. Tarvin will not start with the device.");
  }
  // Only StartUpLine::Made reaches this point.
  return Proceed();
}
