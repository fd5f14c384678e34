// The engine's process-wide state: one record, allocated once at start, alive for the whole run.
#pragma once

#include <cstdint>

#include "common/messages.h"
#include "common/splash.h"
#include "engine/translate.h"
#include "layoutfiles/model.h"
#include "platform/base.h"

constexpr int kHintTextLength = 256;
constexpr int kOutboxCapacity = 64;

struct EngineState {
  plat::Window window;
  MapperConfig* config;
  KeyLayout* layout;
  bool takeoverOpen;  // the take-from-any-owner hot key call was found
  int currentSlot;
  WChar hintText[kHintTextLength];
  int hintX;
  int hintY;
  plat::Icon lastTrayIcon;     // the icon last handed to the tray, or none
  TranslatorState translator;  // the key core, with the countdowns of the tick
  // While the effects of a step are carried out, a box or menu among them may deliver more hot
  // keys and ticks. Their steps run at once; what they type or send waits here and comes after.
  bool carrying;
  Effect outbox[kOutboxCapacity];
  int outboxHead;
  int outboxCount;
  // The platform's timer as the engine set it: when it fires next and its period.
  bool timerArmed;
  uint32_t timerDue;
  uint32_t timerPeriod;
  bool tickPosted;         // a tick due at once is on its way as a message
  ScanWord injectingWord;  // the keystroke being synthesized, 0 when none
  SplashWindow splash;     // the about window
};

// Everything zero, every countdown idle.
void InitEngineState(EngineState& engine, MapperConfig* config, KeyLayout* layout);

// The tray menu's commands and the tray icon's callback message, the engine's own.
constexpr uint32_t IdAbout = 3027;
constexpr uint32_t IdUnload = 3028;
constexpr uint32_t IdNextLayout = 3029;
constexpr uint32_t IdSettings = 3032;
constexpr uint32_t MsgTrayNotify = 3033;
constexpr uintptr_t EngineTimer = 1234;
constexpr uint32_t kEngineTimerPeriod = kTickPeriod;
// The engine's message to itself for a tick due at once, behind whatever else is waiting.
constexpr uint32_t MsgTickDue = 3035;
