#pragma once
// Puts right what a run that died left half done on the device. Every program that carries
// the engine calls it once when it starts, before its first engine operation.
void RecoverAfterInterruptedRun();
