// The built-in functions of the expression language (text, numbers, dates,
// types). They live in the same registry as the system's public functions.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace plat::expr {

// Registers the built-ins once; a name already registered is left alone, so
// a function registered before keeps its meaning.
void eingebaute_sicherstellen();

// The names of the built-ins (upper case): none of them writes or starts a
// program. Calls eingebaute_sicherstellen.
std::vector<std::string> eingebaute_namen();

namespace intern {
void registriere_textfunktionen();
void registriere_zahlfunktionen();
void registriere_datumsfunktionen();
void registriere_allgemeine_funktionen();
// Notes a built-in's name for eingebaute_namen.
void merke_eingebaut(std::string_view name);
}  // namespace intern

}  // namespace plat::expr
