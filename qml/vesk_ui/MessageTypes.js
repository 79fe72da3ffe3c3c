.pragma library

// Icon, colour and default title of a message window's type ("ERROR", "WARNING", "INFO").

function iconFor(messageType) {
    switch (String(messageType).toUpperCase()) {
    case "ERROR": return "qrc:/images/error_icon.svg"
    case "WARNING": return "qrc:/images/warning_icon.svg"
    case "INFO": return "qrc:/images/info_icon.svg"
    default: return ""
    }
}

function colorFor(messageType) {
    switch (String(messageType).toUpperCase()) {
    case "ERROR": return "#FF5757"
    case "WARNING": return "#FFC400"
    case "INFO": return "#00AEEF"
    default: return "Silver"
    }
}

function defaultTitleFor(messageType) {
    switch (String(messageType).toUpperCase()) {
    case "ERROR": return "Error"
    case "WARNING": return "Warning"
    default: return "Information"
    }
}
