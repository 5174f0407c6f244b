#pragma once

class ComponentViewModelFactory;

/** Gives the factory the maker of every component kind that has a view model (one row per kind). */
void addComponentViewModelMakers(ComponentViewModelFactory &factory);
