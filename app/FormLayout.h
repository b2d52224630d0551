#pragma once

class QMainWindow;

// The form description of the main window: every control of the three pages and the main menu,
// created at its place with its caption, content, Tag and enabled state, and named as the form names
// it. Events are bound by the form afterwards; this only builds.
namespace FormLayout {

inline constexpr int kClientWidth = 413;   // the client area below the menu bar
inline constexpr int kClientHeight = 331;

void Build(QMainWindow* form);

}  // namespace FormLayout
