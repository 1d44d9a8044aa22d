/*
 * Declares builders that return controls, windows, the window stack and message boxes as JSON
 * trees, with texts passed through a translator.
 */
#pragma once
#include <nlohmann/json.hpp>

#include "host/web/WindowJson.h"
namespace host::web::old {
nlohmann::json ControlJson(const window::Control& c, const Translator& translate);
nlohmann::json WindowJson(const window::Window& w, bool active, const Translator& translate);
nlohmann::json StackJson(const Translator& translate);
nlohmann::json MessageJson(const window::MessageBox& box, const Translator& translate);
}  // namespace host::web::old
