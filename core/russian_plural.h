#pragma once

#include <QString>

// The three forms a Russian noun takes after a number: "1 часть", "2 части", "5 частей".
struct NounForms
{
    QString one;  // after 1, 21, 31, ... but not 11
    QString few;  // after 2 to 4, 22 to 24, ... but not 12 to 14
    QString many; // after 0, 5 to 20, 25 to 30, ..., 11 to 14 included
};

// The form that goes with the count; the last two digits decide, the sign does not.
QString nounForm(qint64 count, const NounForms& forms);

// The count and the noun in that form: "2 части".
QString countedNoun(qint64 count, const NounForms& forms);

// "часть", the noun of the split refusals.
NounForms partNoun();
