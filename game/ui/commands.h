#pragma once
// The program's commands (menu, toolbar, accelerators) go by their numbers, such as 32774
// for a new game. wxWidgets takes menu ids below 0x7FFF only, so the windows know each
// command by its number less 0x8000.
constexpr int CommandId(int number) {
    return number - 0x8000;
}
