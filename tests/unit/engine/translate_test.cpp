// Key translation driven through the simulated device's keyboard and clock.
#include <gtest/gtest.h>

#include "engine/translate.h"
#include "tests/unit/engine/engine_harness.h"

using testing_support::AddKey;
using testing_support::C;
using testing_support::E;
using testing_support::EngineHarness;
using testing_support::K;
using testing_support::SetKeySet;

namespace {

// Key A with three press levels typing a, b, c.
void AddTripleA(KeyLayout& layout) { AddKey(layout, 0x0041, {{C('a')}, {C('b')}, {C('c')}}); }

}  // namespace

// The multi-press window is 600 ms from the last press. At 599 ms A is still undecided, and at 600
// it types a. In the second half the window restarts on each press: presses at 0 and 300 merge, so
// the event is released 600 ms after the second press.
TEST(MultiPress, ReleasedOneTimeoutAfterTheLastPress) {
  EngineHarness h;
  AddTripleA(h.layout());
  h.Start();
  h.Press(0x0041);
  h.Run(599);
  EXPECT_EQ(h.Text(), u"") << "a multi-press key waits out its window";
  h.Run(1);
  EXPECT_EQ(h.Text(), u"a");

  h.Press(0x0041);
  // 300 ms is inside the 600 ms window, so this press and the next form one event of count 2,
  // which selects the second level (b).
  h.Run(300);
  h.Press(0x0041);
  h.Run(599);
  EXPECT_EQ(h.Text(), u"a");
  h.Run(1);
  EXPECT_EQ(h.Text(), u"ab") << "two presses 300 ms apart count as two";
}

// A count past the last level wraps: with three levels, 4 presses select level 0 (a) and 5 presses
// select level 1 (b), as the cases show.
TEST(MultiPress, CountWrapsAfterTheLastLevel) {
  struct Case {
    int presses;
    std::u16string expected;
  };
  for (const Case& c : {Case{1, u"a"}, Case{2, u"b"}, Case{3, u"c"}, Case{4, u"a"}, Case{5, u"b"}}) {
    EngineHarness h;
    AddTripleA(h.layout());
    h.Start();
    for (int i = 0; i < c.presses; ++i) {
      h.Press(0x0041);
      // Gaps of 100 ms keep every press inside the window, so each case is a single event.
      h.Run(100);
    }
    // 100 + 600 = 700 ms after the last press, which is past the 600 ms window, so the event has
    // been released.
    h.Run(600);
    EXPECT_EQ(h.Text(), c.expected) << c.presses << " presses";
  }
}

// Worked trace with a 200 ms window. Presses come at 0, 150 and 400. The first two merge (150 <
// 200) and are released at 350 as b. The third starts a new event that is released at 600 as a,
// giving ba.
TEST(MultiPress, PressesFurtherApartThanTheTimeoutAreSeparateEvents) {
  EngineHarness h;
  AddTripleA(h.layout());
  h.layout().keypressTimeout = 200;  // the layout's own window overrides the configuration's 600
  h.Start();
  h.Press(0x0041);
  h.Run(150);
  h.Press(0x0041);  // within 200: merged
  h.Run(250);
  h.Press(0x0041);  // 250 after the last press: a new event
  h.Run(400);
  EXPECT_EQ(h.Text(), u"ba");
}

// The clock starts 0x100 ticks before the 32-bit tick count wraps. The second press comes after
// the wrap, yet it still merges with the first. Its window then runs from that press: the text is
// empty at 550 and is b by 650, so elapsed time must stay right when the later tick value is
// numerically smaller.
TEST(MultiPress, TimeoutHoldsAcrossTheTickCountWrap) {
  EngineHarness h(0xFFFFFF00u);
  AddTripleA(h.layout());
  h.Start();
  h.Press(0x0041);
  h.Run(300);  // the tick count wraps here
  h.Press(0x0041);
  h.Run(550);
  EXPECT_EQ(h.Text(), u"");
  h.Run(100);
  EXPECT_EQ(h.Text(), u"b");
}

// Single-level keys queued behind a waiting multi-press key are not typed ahead of it. A is
// pressed at 0 and its window ends at 600, so the text is empty at 520. By 670 A comes out, and
// then x and y follow in the order pressed.
TEST(MultiPress, KeysBehindAWaitingKeyComeOutInOrderAfterIt) {
  EngineHarness h;
  AddTripleA(h.layout());
  AddKey(h.layout(), 0x0042, {{C('x')}});
  AddKey(h.layout(), 0x0043, {{C('y')}});
  h.Start();
  h.Press(0x0041);
  h.Run(10);
  h.Press(0x0042);
  h.Run(10);
  h.Press(0x0043);
  h.Run(500);
  EXPECT_EQ(h.Text(), u"") << "strictly first in, first out";
  h.Run(150);
  EXPECT_EQ(h.Text(), u"axy");
}

// Two presses of a one-level key 10 ms apart merge into one event of count 2, which wraps back to
// level 0, so only one x is typed after a.
TEST(MultiPress, SingleLevelKeyRepeatedBehindAWaitingKeyCollapses) {
  EngineHarness h;
  AddTripleA(h.layout());
  AddKey(h.layout(), 0x0042, {{C('x')}});
  h.Start();
  h.Press(0x0041);
  h.Run(10);
  h.Press(0x0042);
  h.Run(10);
  h.Press(0x0042);
  h.Run(700);
  EXPECT_EQ(h.Text(), u"ax");
}

// A and 0x0141, which gives A's upper-case levels, pressed 100 ms apart merge into one event. The
// event keeps the first press's id, so count 2 selects index 1 of A's own definition (b), not B.
TEST(MultiPress, KeyWithAndWithoutShiftMergeOnTheFirstPress) {
  EngineHarness h;
  AddTripleA(h.layout());
  AddKey(h.layout(), 0x0141, {{C('A')}, {C('B')}, {C('C')}});
  h.Start();
  h.Press(0x0041);
  h.Run(100);
  h.Press(0x0141);
  h.Run(700);
  EXPECT_EQ(h.Text(), u"b") << "one event on A's id, press index 1, through the 0041 definition";
}

// Four presses give count 4. The count wraps at the three levels of A's definition, the key
// pressed first, and reaches index 0 (a), even though the later key 0x0141 has six levels.
TEST(MultiPress, MergedCountNeverPassesTheLevelsOfTheFirstKey) {
  EngineHarness h;
  AddTripleA(h.layout());
  AddKey(h.layout(), 0x0141, {{C('1')}, {C('2')}, {C('3')}, {C('4')}, {C('5')}, {C('6')}});
  h.Start();
  h.Press(0x0041);
  for (int i = 0; i < 3; ++i) {
    h.Run(100);
    h.Press(0x0141);
  }
  h.Run(700);
  EXPECT_EQ(h.Text(), u"a") << "four presses on a three-level key wrap to the first level";
}

// With the device's Caps Lock on, A is looked up as 0x0141, which has only one level. Two presses
// therefore wrap to index 0 and give A in both the preview and the text, where A's own two levels
// would have given b.
TEST(MultiPress, CapsLockCountsAgainstTheDefinitionItLooksUp) {
  EngineHarness h;
  AddKey(h.layout(), 0x0041, {{C('a')}, {C('b')}});
  AddKey(h.layout(), 0x0141, {{C('A')}});  // one level: what A types with Caps Lock on
  h.Start();
  h.device().Keyboard().SetCapsLock(true);
  h.Press(0x0041);
  h.Run(100);
  h.Press(0x0041);
  h.Run(10);
  // The 10 ms run gives the engine time to refresh the preview before hintText is read.
  EXPECT_EQ(std::u16string(h.engine().hintText), u"A");
  h.Run(700);
  EXPECT_EQ(h.Text(), u"A") << "two presses wrap at the one level of Shift+A";
}

// In the default hint mode, hintText shows the character for the press count reached so far. With
// hintMode 1 it stays empty.
TEST(MultiPress, PreviewShowsTheCharacterOfTheCountSoFar) {
  EngineHarness h;
  AddTripleA(h.layout());
  h.Start();
  h.Press(0x0041);
  h.Run(10);
  EXPECT_EQ(std::u16string(h.engine().hintText), u"a");
  h.Press(0x0041);
  h.Run(10);
  EXPECT_EQ(std::u16string(h.engine().hintText), u"b");

  EngineHarness tray;
  AddTripleA(tray.layout());
  tray.config().hintMode = 1;
  tray.Start();
  tray.Press(0x0041);
  tray.Run(10);
  EXPECT_EQ(std::u16string(tray.engine().hintText), u"") << "no preview in tray mode";
}

// A holds the head of the queue, so nothing behind it is consumed while the 130 alternating
// presses arrive. Only kKeyQueueCapacity - 1 of them fit. The earliest are kept, which is why the
// expected run starts with x, and the rest are dropped.
TEST(Queue, FullQueueDropsFurtherPresses) {
  EngineHarness h;
  AddTripleA(h.layout());
  AddKey(h.layout(), 0x0042, {{C('x')}});
  AddKey(h.layout(), 0x0043, {{C('y')}});
  h.Start();
  h.Press(0x0041);  // waits at the head, holding everything behind it
  // 130 must exceed kKeyQueueCapacity - 1 for any press to be dropped.
  for (int i = 0; i < 130; ++i) h.Press(i % 2 == 0 ? 0x0042 : 0x0043);
  h.Run(700);
  std::u16string expected = u"a";
  for (int i = 0; i < kKeyQueueCapacity - 1; ++i) expected += (i % 2 == 0 ? u'x' : u'y');
  EXPECT_EQ(h.Text(), expected);
}

// A key in shiftKeys sets an internal Shift that applies to the next character only. The first A
// is looked up as 0x0141 (A) and the second as plain a. Two presses of the shift key before any
// output cancel each other, so the third A types a.
TEST(Modifiers, InternalShiftIsAOneShotLatch) {
  EngineHarness h;
  SetKeySet(h.layout().shiftKeys, {0x0070});  // F1 acts as Shift
  AddKey(h.layout(), 0x0041, {{C('a')}});
  AddKey(h.layout(), 0x0141, {{C('A')}});
  h.Start();
  h.Press(0x0070);
  h.Press(0x0041);
  h.Press(0x0041);
  h.Run(100);
  EXPECT_EQ(h.Text(), u"Aa");
  h.Press(0x0070);
  h.Press(0x0070);  // a second press before any output turns it off again
  h.Press(0x0041);
  h.Run(100);
  EXPECT_EQ(h.Text(), u"Aaa");
}

// Caps Lock inverts Shift on every lookup, whether it comes from the device or from a key in
// capsLockKeys: A types A and 0x0141 types a. Unlike the internal Shift, Caps Lock stays on for
// all three keys.
TEST(Modifiers, CapsLockInvertsShift) {
  for (bool tracked : {false, true}) {
    EngineHarness h;
    AddKey(h.layout(), 0x0041, {{C('a')}});
    AddKey(h.layout(), 0x0141, {{C('A')}});
    if (tracked) {
      SetKeySet(h.layout().capsLockKeys, {0x0014});
    }
    h.Start();
    if (tracked) {
      h.Press(0x0014);
    } else {
      h.device().Keyboard().SetCapsLock(true);
    }
    h.Press(0x0041);
    h.Press(0x0141);
    h.Press(0x0041);
    h.Run(100);
    EXPECT_EQ(h.Text(), u"AaA") << (tracked ? "engine's CapsLock" : "device's Caps Lock") << " stays on";
  }
}

// Trace: Caps Lock on, then Shift, which inverts back to lower case. The second Caps Lock press
// turns Caps Lock off and also clears the pending Shift, so A types a. If Shift survived, it would
// type A.
TEST(Modifiers, CapsLockKeyTurnsShiftOffEvenWhenTurningCapsLockOff) {
  EngineHarness h;
  SetKeySet(h.layout().shiftKeys, {0x0070});
  SetKeySet(h.layout().capsLockKeys, {0x0014});
  AddKey(h.layout(), 0x0041, {{C('a')}});
  AddKey(h.layout(), 0x0141, {{C('A')}});
  h.Start();
  h.Press(0x0014);  // CapsLock on
  h.Press(0x0070);  // Shift on: inverted back to lower case
  h.Press(0x0014);  // CapsLock off, and Shift off
  h.Press(0x0041);
  h.Run(100);
  EXPECT_EQ(h.Text(), u"a");
}

// With the internal Shift on, 0x0441 is looked up with Shift added. That definition does not
// exist, so the keystroke is sent back unchanged, and nothing is typed.
TEST(Modifiers, UnmappedKeyIsSentBackWithTheModifiersOfItsHotKey) {
  EngineHarness h;
  SetKeySet(h.layout().shiftKeys, {0x0070});
  AddKey(h.layout(), 0x0441, {{C('x')}});  // Alt+A
  h.Start();
  h.Press(0x0070);  // Shift on: Alt+A now looks up Alt+Shift+A, which is not defined
  h.Press(0x0441);
  h.Run(100);
  EXPECT_EQ(h.Text(), u"");
  // Exactly one press and release of 41, wrapped in 12. Any repeat would show that the engine
  // caught its own re-sent keystroke.
  EXPECT_EQ(h.Transitions(), (std::vector<std::string>{"+12", "+41", "-41", "-12"}))
      << "sent once: the engine did not catch its own keystroke";
  // No character was produced, so the Shift latch is still set. This press clears it, and the next
  // 0x0441 finds its definition (x).
  h.Press(0x0070);  // the re-send left Shift on; this turns it off
  h.Press(0x0441);
  h.Run(100);
  EXPECT_EQ(h.Text(), u"x");
}

// Ctrl is tracked by the engine through 0x0071. Ctrl+A has no definition, so A is re-sent with
// only the modifiers of its own hot key. A has none, so it goes out bare as +41/-41.
TEST(Modifiers, UntrackedModifierFollowsTheHotKey) {
  EngineHarness h;
  SetKeySet(h.layout().ctrlKeys, {0x0071});  // Ctrl tracked by the engine
  AddKey(h.layout(), 0x0041, {{C('a')}});
  h.Start();
  h.Press(0x0071);
  h.Press(0x0041);  // Ctrl+A is not defined: A goes out as it came, without Ctrl
  h.Run(100);
  EXPECT_EQ(h.Transitions(), (std::vector<std::string>{"+41", "-41"}));
  EXPECT_EQ(h.Text(), u"a") << "the re-sent key reaches the focused window";
}

// The accent state picks the column, and these keys type the column's digit. afterPresses lists
// the column after 1 to 4 accent presses. All three sets equal: 1, 2, 3, then back to 0. First two
// equal: 1, 2, 0, 1. All different: the key toggles between 1 and 0.
TEST(Accents, ThreeCycles) {
  struct Case {
    const char* name;
    bool second, third;           // accent2Keys / accent3Keys repeat accentKeys
    std::u16string afterPresses;  // the column after 1, 2, 3, 4 accent presses
  };
  const Case cases[] = {
      {"all three equal", true, true, u"1230"},
      {"first two equal", true, false, u"1201"},
      {"all different", false, false, u"1010"},
  };
  for (const Case& c : cases) {
    for (int presses = 1; presses <= 4; ++presses) {
      EngineHarness h;
      KeyLayout& l = h.layout();
      SetKeySet(l.accentKeys, {0x00DE});
      SetKeySet(l.accent2Keys, {c.second ? ScanWord{0x00DE} : ScanWord{0x00DD}});
      SetKeySet(l.accent3Keys, {c.third ? ScanWord{0x00DE} : ScanWord{0x00DC}});
      // The eight columns repeat 0 to 3, so the typed digit names the accent column within each
      // half of four.
      AddKey(l, 0x0041, {{C('0'), C('1'), C('2'), C('3'), C('0'), C('1'), C('2'), C('3')}});
      h.Start();
      for (int i = 0; i < presses; ++i) h.Press(0x00DE);
      h.Press(0x0041);
      h.Press(0x0041);
      h.Run(100);
      // The first character comes from the table. The second A always types column 0, because the
      // accent applies to one character only.
      std::u16string expected{c.afterPresses[presses - 1], u'0'};
      EXPECT_EQ(h.Text(), expected) << c.name << ", " << presses << " presses; the accent is one-shot";
    }
  }
}

// Trace: DD sets 2 and A types 2. DD sets 2 again, DE moves it to 1, and A types 1. DC sets 3 and
// A types 3. DC sets 3, DE moves it to 1, and A types 1. DD pressed twice cancels, so A types 0.
// Result: 21310.
TEST(Accents, SeparateAccentKeysSetTheirOwnStateAndTheFirstGoesToOneFromThem) {
  EngineHarness h;
  KeyLayout& l = h.layout();
  SetKeySet(l.accentKeys, {0x00DE});
  SetKeySet(l.accent2Keys, {0x00DD});
  SetKeySet(l.accent3Keys, {0x00DC});
  AddKey(l, 0x0041, {{C('0'), C('1'), C('2'), C('3'), C('0'), C('1'), C('2'), C('3')}});
  h.Start();
  for (ScanWord accent : {0x00DD, 0x00DC}) {
    h.Press(accent);
    h.Press(0x0041);
    h.Press(accent);
    h.Press(0x00DE);  // from 2 or 3 the first accent key goes to 1
    h.Press(0x0041);
  }
  h.Press(0x00DD);
  h.Press(0x00DD);  // pressed twice: off again
  h.Press(0x0041);
  h.Run(100);
  EXPECT_EQ(h.Text(), u"21310");
}

// The commands E(0x0111) and E(0x011F) set the accent state the way accent keys do. One 0x0111
// gives column 1, and a second one cancels it. Three presses of 0x011F step to column 3. Each
// state is used up by the next character, which gives 103.
TEST(Accents, BuiltInCommandsKeepTheStateUntilTheNextCharacter) {
  EngineHarness h;
  AddKey(h.layout(), 0x0031, {{E(0x0111)}});
  AddKey(h.layout(), 0x0032, {{E(0x011F)}});
  AddKey(h.layout(), 0x0041, {{C('0'), C('1'), C('2'), C('3'), C('0'), C('1'), C('2'), C('3')}});
  h.Start();
  h.Press(0x0031);
  h.Press(0x0041);  // 1
  h.Press(0x0031);
  h.Press(0x0031);
  h.Press(0x0041);  // e0111 twice: off
  for (int i = 0; i < 3; ++i) h.Press(0x0032);
  h.Press(0x0041);  // stepped to 3
  h.Run(100);
  EXPECT_EQ(h.Text(), u"103");
}

TEST(Icq, ForegroundWindowSelectsTheColumns) {
  struct Case {
    std::u16string className, title;
    char16_t expected;
  };
  const Case cases[] = {
      {u"Afx:400000:8", u"ICQ Lite", u'I'},
      {u"Afx:", u"ICQ", u'I'},
      {u"Afx:400000:8", u"Icq Lite", u'n'},  // the prefixes are case-sensitive
      {u"afx:400000:8", u"ICQ Lite", u'n'},
      {u"Afx", u"ICQ", u'n'},
      {u"Edit", u"ICQ", u'n'},
  };
  for (const Case& c : cases) {
    EngineHarness h;
    AddKey(h.layout(), 0x0041, {{C('n'), C('n'), C('n'), C('n'), C('I'), C('I'), C('I'), C('I')}});
    h.Start();
    h.device().Windows().ShowForeignWindow(c.className, c.title);
    h.Press(0x0041);
    h.Run(100);
    EXPECT_EQ(h.Text(), std::u16string(1, c.expected)) << sim::ToUtf8(c.className) << " / " << sim::ToUtf8(c.title);
  }
}

// With no foreground window, the plain columns are used. The result is read from the device log,
// whose last entry must be a Char event carrying n.
TEST(Icq, NoForegroundWindowUsesThePlainColumns) {
  EngineHarness h;
  AddKey(h.layout(), 0x0041, {{C('n'), C('n'), C('n'), C('n'), C('I'), C('I'), C('I'), C('I')}});
  h.Start();
  h.device().Windows().SetForeground(nullptr);
  h.Press(0x0041);
  h.Run(100);
  ASSERT_EQ(h.device().Log().back().kind, sim::LogKind::Char);
  EXPECT_EQ(h.device().Log().back().a, u'n');
}

// On Wizard and Hermes hardware an arrow is held for a while. If 0x0084 follows within the hold,
// the arrow goes out untranslated as +26/-26 and the indicator types nothing. On Hermes, 0x0083
// does the same. The Wizard case with 0x0083 is skipped.
TEST(Hold, JoystickArrowFollowedByTheIndicatorGoesOutAsAPlainArrow) {
  for (uint16_t hardware : {uint16_t{Wizard}, uint16_t{Hermes}}) {
    for (ScanWord indicator : {ScanWord{0x0084}, ScanWord{0x0083}}) {
      if (hardware == Wizard && indicator == 0x0083) continue;
      EngineHarness h;
      h.layout().hardware = hardware;
      AddKey(h.layout(), 0x0026, {{C('U')}});
      h.Start();
      h.Press(0x0026);
      h.Run(20);
      h.Press(indicator);
      h.Run(200);
      EXPECT_EQ(h.Text(), u"") << "hardware " << hardware << ", indicator " << indicator;
      EXPECT_EQ(h.Transitions(), (std::vector<std::string>{"+26", "-26"}));
    }
  }
}

// The hold spans two timer ticks. An arrow pressed at 10 passes the tick at 50 and is translated
// at 100, so the text is empty at 90 and U at 100.
TEST(Hold, ArrowAloneIsTranslatedAfterTwoTicks) {
  EngineHarness h;
  h.layout().hardware = Wizard;
  AddKey(h.layout(), 0x0026, {{C('U')}});
  h.Start();
  h.Run(10);
  h.Press(0x0026);  // at 10: ticks at 50 and 100
  h.Run(80);
  EXPECT_EQ(h.Text(), u"");
  h.Run(10);
  EXPECT_EQ(h.Text(), u"U");
}

// With the default hardware value the arrow is not held and is translated within 50 ms.
TEST(Hold, ArrowsAreNotHeldOnGenericLayouts) {
  EngineHarness h;
  AddKey(h.layout(), 0x0026, {{C('U')}});
  h.Start();
  h.Press(0x0026);
  h.Run(50);
  EXPECT_EQ(h.Text(), u"U");
}

// 0x005B is held even on a generic layout. A key pressed within the hold discards it, so only a is
// typed. Pressed alone, it is translated once the hold ends, giving aw.
TEST(Hold, WinCodedPressIsLostWhenAnotherKeyFollowsWithinTheHold) {
  EngineHarness h;
  AddKey(h.layout(), 0x005B, {{C('w')}});
  AddKey(h.layout(), 0x0041, {{C('a')}});
  h.Start();
  h.Press(0x005B);
  h.Run(20);
  h.Press(0x0041);
  h.Run(200);
  EXPECT_EQ(h.Text(), u"a");
  h.Press(0x005B);
  h.Run(200);
  EXPECT_EQ(h.Text(), u"aw") << "alone, it is translated after the hold";
}

// The switch key, pressed behind the waiting A, drops the B queued after it, but A still types a.
// Only one layout slot exists, so the same Default Layout is activated again, and the queue is
// then empty.
TEST(Switching, SwitchKeyDropsTheEventsQueuedBehindIt) {
  EngineHarness h;
  h.config().switchKeys[0] = 0x0170;
  AddTripleA(h.layout());
  AddKey(h.layout(), 0x0042, {{C('x')}});
  h.Start();
  h.Press(0x0041);
  h.Press(0x0170);
  h.Press(0x0042);
  h.Run(700);
  EXPECT_EQ(h.Text(), u"a");
  EXPECT_EQ(std::u16string(h.engine().layout->name), u"Default Layout") << "the only slot was activated again";
  EXPECT_EQ(h.engine().translator.queueCount, 0);
  // After the switch the default layout passes B through, so the window receives a plain b rather
  // than x.
  h.Press(0x0042);
  h.Run(100);
  EXPECT_EQ(h.Text(), u"ab") << "the default layout passes keys through";
}

// A key that is both a configured switch key and a layout key acts as the switch key. It types
// nothing, and the hint shows the layout name.
TEST(Switching, SwitchKeyThatIsAlsoALayoutKeyActsAsSwitchKey) {
  EngineHarness h;
  h.config().switchKeys[0] = 0x0042;
  AddKey(h.layout(), 0x0042, {{C('x')}});
  h.Start();
  h.Press(0x0042);
  h.Run(100);
  EXPECT_EQ(h.Text(), u"");
  EXPECT_EQ(std::u16string(h.engine().hintText), u"English");
}

// In a K code the low byte is the key that is sent. The high byte selects the keys wrapped around
// it: they are pressed in the order listed and released in reverse, as each case's expected list
// shows.
TEST(Output, KeystrokeCodesPressTheirModifiersAroundTheKey) {
  struct Case {
    ScanWord code;
    std::vector<std::string> transitions;
  };
  const Case cases[] = {
      {0x0251, {"+11", "+51", "-51", "-11"}},
      {0x0741, {"+11", "+12", "+10", "+41", "-41", "-10", "-12", "-11"}},
      {0x085B, {"+5B", "+5B", "-5B", "-5B"}},
  };
  for (const Case& c : cases) {
    EngineHarness h;
    AddKey(h.layout(), 0x0031, {{K(c.code)}});
    h.Start();
    h.Press(0x0031);
    h.Run(100);
    EXPECT_EQ(h.Transitions(), c.transitions) << std::hex << c.code;
  }
}

// K(0x0041) sends key 41, which is itself a layout hot key. The synthesized press reaches the
// window as a instead of being translated to x. Afterwards the hot key count equals the count
// before the press.
TEST(Output, KeystrokeOnAMappedKeyCodeIsNotCaughtAgain) {
  EngineHarness h;
  AddKey(h.layout(), 0x0031, {{K(0x0041)}});
  AddKey(h.layout(), 0x0041, {{C('x')}});
  h.Start();
  const int registered = h.HotKeyCount();
  h.Press(0x0031);
  h.Run(100);
  EXPECT_EQ(h.Text(), u"a") << "the synthesized A reached the window, not the layout";
  EXPECT_EQ(h.HotKeyCount(), registered) << "every hot key is back";
}

// Keys pressed between the command and the quit have no definition and no key code left to send;
// they are dropped rather than sent as key code 0.
TEST(Commands, UnloadSwallowsTheKeyTableAndQuitsOnTheThirdTick) {
  // Worked timing: the command runs at 10, and timer ticks fall at 50, 100 and 150. A is pressed
  // at 45 and is neither typed nor sent, and the program exits with code 0 at 150.
  EngineHarness h;
  AddKey(h.layout(), 0x0031, {{E(0x0121)}});
  AddKey(h.layout(), 0x0041, {{C('x')}});
  h.Start();
  h.Run(10);
  h.Press(0x0031);  // the command runs as it is pressed, at 10
  h.Run(35);
  h.Press(0x0041);
  h.Run(200);
  EXPECT_EQ(h.Text(), u"");
  EXPECT_TRUE(h.Transitions().empty());
  ASSERT_FALSE(h.device().Log().empty());
  const auto& exit = h.device().Log().back();
  EXPECT_EQ(exit.kind, sim::LogKind::Exit);
  EXPECT_EQ(exit.b, 0u);
  EXPECT_EQ(exit.time, 150u) << "quit on the third tick after the command";
}

// Another program asking for the keys while the engine winds down gets every one of them, the key
// table's included, and the engine still ends on time.
TEST(Commands, ReleasePassAfterTheUnloadCommandReleasesEveryKey) {
  // Three keys give three hot keys. After the unload command's tick, MsgReleaseKeys drops all
  // three, including the layout's own. A then reaches the window untranslated, and within 200 ms
  // more the engine window is gone.
  EngineHarness h;
  AddKey(h.layout(), 0x0031, {{E(0x0121)}});
  AddKey(h.layout(), 0x0041, {{C('x')}});
  AddKey(h.layout(), 0x0142, {{C('y')}});
  h.Start();
  ASSERT_EQ(h.HotKeyCount(), 3);
  h.Press(0x0031);
  h.Run(50);  // the command runs on this tick
  plat::PostToWindow(h.engine().window, MsgReleaseKeys, 0, 0);
  h.Run(0);
  EXPECT_EQ(h.HotKeyCount(), 0);
  h.Press(0x0041);
  h.Run(0);
  EXPECT_EQ(h.Text(), u"a") << "the released key reaches the window untouched";
  h.Run(200);
  EXPECT_EQ(h.device().Windows().FindWindow(kEngineClass, kEngineTitle), nullptr) << "the engine ended";
}

// E(0x0002), E(0x0003) and E(0x0004) run the Exec lines with ids 2, 3 and 4. Id 2 has two lines,
// and notes.exe, the last one, is started once with no error box. App.exe is not installed, so id
// 3 shows the single error box, which quotes the path and appends the arguments. Id 4 has no line.
TEST(Commands, ExecStartsTheLastMatchingProgramOrReportsTheFailure) {
  EngineHarness h;
  int started = 0;
  h.device().InstallProgram(u"\\Windows\\notes.exe", [&] {
    ++started;
    return 0;
  });
  AddKey(h.layout(), 0x0031, {{E(0x0002)}});
  AddKey(h.layout(), 0x0032, {{E(0x0003)}});
  AddKey(h.layout(), 0x0033, {{E(0x0004)}});
  testing_support::AddExec(h.layout(), 2, u"\\Windows\\missing.exe", u"");
  testing_support::AddExec(h.layout(), 2, u"\\Windows\\notes.exe", u"");
  testing_support::AddExec(h.layout(), 3, u"\\Program Files\\App.exe", u"-x file");
  h.Start();
  h.Press(0x0031);
  h.Press(0x0032);
  h.Press(0x0033);  // no Exec line with this id: nothing happens
  h.Run(100);
  EXPECT_EQ(started, 1);
  std::vector<std::u16string> boxes;
  for (const auto& e : h.device().Log()) {
    if (e.kind == sim::LogKind::MessageBox) {
      boxes.push_back(h.device().LogText1(e) + u"|" + h.device().LogText2(e));
      EXPECT_EQ(e.a, 0x50010u);
    }
  }
  EXPECT_EQ(boxes, std::vector<std::u16string>{u"Error|Error executing \"\\Program Files\\App.exe\" -x file"});
}

// The E(0x0201) action is posted only to a window of class OrnitapWndClass. The first press finds
// no such window and posts nothing. After the window appears, exactly one post carries the values
// checked here.
TEST(Commands, OrnitapActionIsPostedWhenItsWindowExists) {
  EngineHarness h;
  AddKey(h.layout(), 0x0031, {{E(0x0201)}});
  h.Start();
  h.Press(0x0031);
  h.Run(100);
  h.device().Windows().ShowForeignWindow(u"OrnitapWndClass", u"Ornitap Window");
  h.Press(0x0031);
  h.Run(100);
  int posts = 0;
  for (const auto& e : h.device().Log()) {
    if (e.kind != sim::LogKind::Post) continue;
    ++posts;
    EXPECT_EQ(h.device().LogText1(e), u"OrnitapWndClass");
    EXPECT_EQ(e.a, 3037u);
    EXPECT_EQ(e.b, 1u);
    EXPECT_EQ(e.c, 0);
  }
  EXPECT_EQ(posts, 1) << "dropped silently while Ornitap is not running";
}

// A box among the effects delivers more hot keys while it is open. Their steps run at once, but what
// they type waits until the effects before it are done, in the order pressed; a press is never lost
// to the box (two presses of one key are two characters), and a switch key pressed in the box
// switches after it, dropping the presses queued behind it.
TEST(Boxes, PressesDuringABoxComeOutAfterItInOrder) {
  struct Case {
    const char* name;
    std::vector<ScanWord> inBox;
    std::u16string expected;
  };
  const Case cases[] = {
      {"a press", {0x0041}, u"a"},
      {"one key twice, quickly", {0x0041, 0x0041}, u"aa"},
      {"two keys", {0x0042, 0x0041}, u"ba"},
      {"a switch key, then a key of the old layout", {0x0070, 0x0041}, u""},
  };
  // A failing Exec with id 2 opens the error box. hintMode 1 is set in every case.
  for (const Case& c : cases) {
    EngineHarness h;
    AddKey(h.layout(), 0x0031, {{E(0x0002)}});
    AddKey(h.layout(), 0x0041, {{C('a')}});
    AddKey(h.layout(), 0x0042, {{C('b')}});
    testing_support::AddExec(h.layout(), 2, u"\\Windows\\missing.exe", u"");
    h.config().switchKeys[0] = 0x0070;
    h.config().hintMode = 1;
    h.Start();
    // The box is answered OK after 1000 ms, so it stays open while the in-box presses arrive
    // between 100 and about 200 ms.
    h.device().QueueMessageBoxAnswer(plat::kIdOk, 1000);
    h.Press(0x0031);  // the box opens, and stays a second
    h.Run(100);
    for (ScanWord word : c.inBox) {
      h.Press(word);
      h.Run(50);
    }
    EXPECT_EQ(h.Text(), u"") << c.name << ": nothing is typed while the box is open";
    // After 2000 ms more, the box has closed and the delayed output has been typed.
    h.Run(2000);
    EXPECT_EQ(h.Text(), c.expected) << c.name;
  }
}
