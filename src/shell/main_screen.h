// SPDX-License-Identifier: MIT
// The fixed scene: night sky, ornaments, the desk console and the optional logo.
#pragma once

void DrawMainScreen();
void DrawOrnament(int x, int y);
// The optional logo korvanti.99p of the current folder, at (370, 330).
void DrawLogo();
