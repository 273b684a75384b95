// The six languages of the texts, whether each writes its decimal mark as a
// comma, and the framework's message that refuses a text that is not a
// number in it: the rows of the tests of numeric fields in each language.
#pragma once

struct NumberLanguage {
    const char* language;
    bool comma;
    const char* notANumber;
};

inline constexpr NumberLanguage kNumberLanguages[] = {
    {"en", false, "Please enter a number."},
    {"ja", false, "\u6570\u5024\u3092\u5165\u529B\u3057\u3066\u304F\u3060\u3055\u3044\u3002"},
    {"fr", true, "Entrez un nombre."},
    {"it", true, "Immettere un numero."},
    {"de", true, "Geben Sie eine Zahl ein."},
    {"es", true, "Escriba un n\u00FAmero."},
};
