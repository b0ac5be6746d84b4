/*
 * Turns passwords into libsodium hash strings and checks passwords against them, both as UTF-8
 * bytes. A check without a usable hash runs against a decoy, so it takes about as long as a real
 * one.
 */
#include "platform/Passwords.h"

#include <sodium.h>

#include <stdexcept>

namespace passwords {

namespace {

void ensureInit()
{
    // sodium_init returns 1 when the library is already started, so only a negative result is a
    // failure.
    static const bool ok = sodium_init() >= 0;
    if (!ok) throw std::runtime_error("libsodium could not start");
}

// A hash of a password nobody knows, verified in place of a missing account.
const QByteArray& decoyHash()
{
    static const QByteArray h = [] {
        char out[crypto_pwhash_STRBYTES];
        const char pw[] = "-";
        if (crypto_pwhash_str(out, pw, 1, crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
            return QByteArray();
        return QByteArray(out);
    }();
    return h;
}

}  // namespace

// The result carries its own random salt and cost settings, so hashing one password twice gives
// different strings.
QString hash(const QString& password)
{
    ensureInit();
    const QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, pw.constData(), static_cast<unsigned long long>(pw.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

bool verify(const QString& hash, const QString& password)
{
    ensureInit();
    const QByteArray pw = password.toUtf8();
    QByteArray h = hash.toLatin1();
    // STRBYTES counts the closing zero, so a real hash is shorter.
    const bool known = !h.isEmpty() && h.size() < crypto_pwhash_STRBYTES;
    if (!known) h = decoyHash();
    const bool ok = crypto_pwhash_str_verify(h.constData(), pw.constData(),
                                             static_cast<unsigned long long>(pw.size())) == 0;
    // The password "-" matches the decoy; known keeps that from counting.
    return known && ok;
}

}  // namespace passwords
