#pragma once

/// Registers every component type that scene data can name: the engine's and the game's.
/// Safe to call more than once.
void RegisterAllComponents();
