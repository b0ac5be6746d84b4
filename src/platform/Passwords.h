#pragma once
// Password hashes of the embedded database's accounts (Argon2id through libsodium).

#include <QString>

namespace passwords {

// An Argon2id hash string that embeds its own salt and cost.
QString hash(const QString& password);
// True when the password matches the hash; an empty or malformed hash never matches, but still
// costs one verification so that an unknown user cannot be told from a wrong password.
bool verify(const QString& hash, const QString& password);

}  // namespace passwords
