#pragma once

#include "PresetStep.h"

struct Workspace;
class PresetStore;

// "프리셋 저장…": names the list's sequence of steps and saves it.
void OnSavePreset(Workspace& ws, const StepSequence& sequence, const PresetStore& store);
// "프리셋 적용…": picks a saved preset and runs its steps on the list, which
// join the sequence; or deletes the preset picked.
void OnApplyPreset(Workspace& ws, StepSequence& sequence, const PresetStore& store);
