// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

// Credentials that travel inside URLs: the user information of
// "scheme://user:password@host" and the name and password of a larder URL
// (".../larder?NAME=name&PASSWORD=password&path=...", also with the file a
// downloader fetches put before the query). Texts for the screen and for log
// files show them masked; the stored URLs keep them (they are the only store).
namespace Credentials {

// What stands for each credential in a masked text. Masking a masked text
// changes nothing.
inline constexpr QLatin1String mask {"***", 3};

// text with every non-empty credential replaced by mask.
QString masked(QString const& text);

// text with every character of every credential replaced by character: the
// length stays, so an editor can keep its cursor where the real text has it.
QString hidden(QString text, QChar character);

} // namespace Credentials
