#pragma once

// The plan check at `rows` rows against a tight floor: the folded folder and
// name hashed in place into a flat open-addressing table, nothing else.
void BenchPlanCheck(int rows);
