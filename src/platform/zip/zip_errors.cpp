/*
 * Turns libzip error codes into French sentences and formats archive entry names for messages.
 * Codes that mean the same thing to a user share one sentence. Any code without a sentence of its
 * own falls back to libzip's text inside a generic sentence.
 */
#include "platform/zip/zip_errors.h"

#include "platform/zip/zip_library.h"

#include <zip.h>

namespace tav::zip {

QString describeZipError(int zipErrorCode) {
    switch (zipErrorCode) {
        case ZIP_ER_NOZIP:
            return QStringLiteral("Ce fichier n'est pas une archive ZIP");
        case ZIP_ER_INCONS:
        // A truncated file and a broken structure read the same to the user, so these four codes
        // share one sentence.
        case ZIP_ER_EOF:
        case ZIP_ER_SEEK:
        case ZIP_ER_TELL:
            return QStringLiteral("L'archive ZIP est incomplète ou endommagée");
        case ZIP_ER_CRC:
            return QStringLiteral("Des données de l'archive sont endommagées (somme de contrôle incorrecte)");
        case ZIP_ER_ZLIB:
            return QStringLiteral("Des données compressées de l'archive sont endommagées");
        case ZIP_ER_COMPNOTSUPP:
            return QStringLiteral("L'archive utilise une méthode de compression non prise en charge");
        case ZIP_ER_ENCRNOTSUPP:
        case ZIP_ER_NOPASSWD:
        case ZIP_ER_WRONGPASSWD:
            return QStringLiteral("Les archives protégées par un mot de passe ne sont pas prises en charge");
        case ZIP_ER_MULTIDISK:
            return QStringLiteral("Les archives en plusieurs volumes ne sont pas prises en charge");
        case ZIP_ER_MEMORY:
            return QStringLiteral("Mémoire insuffisante pour traiter l'archive");
        case ZIP_ER_READ:
            return QStringLiteral("Erreur de lecture de l'archive");
        case ZIP_ER_WRITE:
            return QStringLiteral("Erreur d'écriture de l'archive");
        default: {
            zip_error_t error;
            // A zip_error_t is built from the bare code, because zip_error_strerror takes an error
            // object rather than a code.
            ZIP_FUNCTION(zip_error_init_with_code)(&error, zipErrorCode);
            // The text is copied into a QString before zip_error_fini releases the error it came
            // from.
            const QString detail = QString::fromUtf8(ZIP_FUNCTION(zip_error_strerror)(&error));
            ZIP_FUNCTION(zip_error_fini)(&error);
            return QStringLiteral("Erreur de l'archive ZIP (%1)").arg(detail);
        }
    }
}

QString quotedName(const QString& name) {
    // Non-breaking spaces keep the guillemets on the same line as the name, as French typography
    // wants.
    return QStringLiteral("«\u00A0%1\u00A0»").arg(name);
}

}  // namespace tav::zip
