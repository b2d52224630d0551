#pragma once

#include <QString>

#include <string_view>
#include <vector>

class QMainWindow;
class QWidget;

// The form description of the main window: every control of the three pages and the main menu,
// created at its place with its caption, content, Tag and enabled state, and named as the form names
// it. Events are bound by the form afterwards; this only builds.
namespace FormLayout {

inline constexpr int kClientWidth = 413;  // the client area below the menu bar
inline constexpr int kClientHeight = 331;
inline constexpr int kPageCount = 3;

// The frame: the main menu, the client area and the three pages, still empty, the first one current.
void BuildFrame(QMainWindow* form);

// The controls of page `page` (0 for the first) inside the frame's page, in the order of the form
// description, named for assistive technology after their captions.
void BuildPage(QMainWindow* form, int page);

// The focusable controls of the pages built so far in the order the Tab key visits them: page by
// page, each in reading order.
std::vector<QWidget*> ControlsInTabOrder(const QMainWindow* form);

// The page (0 for the first) that holds the control named `name`, built or not; -1 for a name the
// pages do not hold.
int PageHolding(std::string_view name);

// The frame and every page.
void Build(QMainWindow* form);

// The object name of page `page`: "tab1" ..
QString PageName(int page);

}  // namespace FormLayout
