#pragma once

// Adds `files` files (a generated tree, 1,000 per folder) through the real
// window, in a fresh process: the longest stretch the window went without
// handling events, and the memory each row holds beyond its path text; then
// the regular-expression replace over those rows, watched the same way.
void BenchWindowAdd(const char* self, int files);
// The fresh process's side: `root` holds `files` files.
void RunWindowAdd(const QString& root, int files);
