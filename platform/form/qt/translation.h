#pragma once

// Installs the runtime's translation of the form's texts for the program's
// locale, once per locale, unless the program's own translators already
// translate sample in the form's context.
void LoadFormTranslation(const char* form, const char* sample);
