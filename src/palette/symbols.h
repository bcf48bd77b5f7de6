#pragma once
// The symbol column: what each button inserts and what a screen reader calls it.

#include <QString>
#include <array>

namespace palette {

struct Symbol
{
    int number;           // the button is symbolButton<number>
    const char16_t *text; // inserted through the insertion command
    const char16_t *spokenName;
};

inline constexpr std::array<Symbol, 23> symbolColumn{{
    {4, u"^{}", u"Potencia"},
    {5, u"\\frac{}{}", u"Fracción"},
    {6, u"\\sqrt{}", u"Raíz cuadrada"},
    {7, u"\\sqrt[]{}", u"Raíz con índice"},
    {8, u"\\int{}\\, d", u"Integral"},
    {9, u"\\int_{}^{} \\, d", u"Integral con límites"},
    {10, u"\\sum_{}^{}", u"Sumatoria con límites"},
    {11, u"\\pi", u"Pi"},
    {12, u"\\infty", u"Infinito"},
    {13, u"\\times ", u"Por (cruz)"},
    {14, u"\\cdot ", u"Por (punto)"},
    {15, u"\\div ", u"División"},
    {16, u"\\neq ", u"Distinto de"},
    {17, u"\\leq ", u"Menor o igual que"},
    {18, u"\\geq ", u"Mayor o igual que"},
    {19, u"\\in ", u"Pertenece a"},
    {20, u"\\neg", u"Negación"},
    {21, u"\\wedge ", u"Y lógico"},
    {22, u"\\vee ", u"O lógico"},
    {23, u"\\cup ", u"Unión"},
    {24, u"\\cap ", u"Intersección"},
    {25, u"\\alpha ", u"Alfa"},
    {26, u"\\beta ", u"Beta"},
}};

} // namespace palette
