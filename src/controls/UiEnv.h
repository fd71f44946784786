// What the controls need from the application, which sets it at start-up: the interface
// scale (the screen's dots per inch over 100, 1 below 100 dpi), the resource manager that
// holds the built-in pictures and the main window that bounds popup menus. The controls
// only read these; until the application sets them the scale is 1 and the others are null
// (a control then draws without icons, a menu stays on the screen).
#pragma once

class ResManager;
class Wnd;

namespace UiEnv {

float Scale();
void SetScale(float s);
// T(k × UI scale): a layout size, truncated toward zero.
int T(float k);

const ResManager* Res();
void SetRes(const ResManager* res);

Wnd* MainWnd();
void SetMainWnd(Wnd* w);

} // namespace UiEnv
