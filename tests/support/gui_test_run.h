#pragma once
// Runs a program's GUI tests inside the wxApp given, so windows, timers and message boxes
// work as in the program, logic included; init runs once the toolkit is up.
class wxApp;

int RunGuiTests(int argc, char** argv, wxApp* app, void (*init)());
