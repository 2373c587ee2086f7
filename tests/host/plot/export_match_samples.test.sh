# The drawings make_samples writes plot alike before and after their export (see export_match.sh).
EXPORT_MATCH_SET=made source "$(dirname "$0")/export_match.sh"
