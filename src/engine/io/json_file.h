// Reading the game's JSON files and quoting their values in messages. One reader for scenes,
// templates, animation sets, materials and the build list, so that every one of them says where
// a file stops being JSON, and no message grows with the value it quotes.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace eng {

// The JSON document in `file`; raises LoadError "FILE: cannot open the KIND file: it ..." (it
// does not exist, is a FIFO, holds more than the 8 MB such a file may hold) or "FILE: not valid
// JSON at line L, column C: ..." (`kind` as in "scene", "animation"). Only a regular file is read.
nlohmann::json readJsonFile(const std::string& file, const std::string& kind);

// The document `text` holds; on a syntax error returns a discarded value and sets `error` to
// "not valid JSON at line L, column C: ...".
nlohmann::json parseJsonText(const std::string& text, std::string& error);

// A value as a message quotes it: its JSON text, cut short past about 60 characters and three
// levels of nesting ("[[[...]]]"), so that a deep or long value keeps the message one short line.
std::string brief(const nlohmann::json& value);

}  // namespace eng
