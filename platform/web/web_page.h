#pragma once
// The page around the browser build calls into the program (web_page.cpp); the program hands
// it the engine those calls read while the engine runs.

namespace pel {

class Engine;

namespace web {
// The engine the page's calls read; nullptr once it has ended.
void ServeEngine(Engine* engine);
}  // namespace web

}  // namespace pel
