// What a layout's codes and texts look like to a person: characters as themselves, keystrokes and
// commands by name. The summary, the picture and the hints all show codes this way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "layoutfiles/model.h"

// Four upper-case hex digits, as the layout files write every number.
std::string Hex4(uint16_t word);

// A layout text field (name, hint, Exec text) as UTF-8 with its control characters escaped.
std::string LayoutText(const WChar* text, size_t capacity);

// The character that a c-code types, as UTF-8 that shows it: a space as "␣", a combining mark on
// a dotted circle, and what prints as nothing or cannot be printed (controls, invisible spaces and
// marks, surrogate halves, non-characters) as \uXXXX.
std::string CharacterShown(uint16_t unit);

// The command of an e-code: "Exec 0001 \Windows\notes.exe", "Shift toggle", "next layout" ...
std::string CommandName(const KeyLayout& layout, uint16_t id);
// The same, short enough for a key cap: the program's file name for an Exec command.
std::string ShortCommandName(const KeyLayout& layout, uint16_t id);

// Any code: the character, "key Ctrl+Z" for a keystroke, or the command's name.
std::string CodeShown(const KeyLayout& layout, uint8_t kind, uint16_t value);

// "Key" for press level 0, "Key2" .. "Key6" for the others: the keyword of the level's lines.
std::string KeyKeyword(int pressLevel);

// The columns a terminal gives the text: East Asian wide characters take two.
size_t DisplayWidth(std::string_view utf8);

// The roles the layout's key sets give this word: "Shift", "CapsLock", "Win", "Ctrl", "Alt",
// "accent 1" .. "accent 3", in that order.
std::vector<std::string> KeyRoles(const KeyLayout& layout, uint16_t word);

// The name of a modifier role, as the summary and the picture say it.
const char* RoleName(int role);
