# The drawings the sample scripts draw plot alike before and after their export (see export_match.sh).
EXPORT_MATCH_SET=scripts source "$(dirname "$0")/export_match.sh"
