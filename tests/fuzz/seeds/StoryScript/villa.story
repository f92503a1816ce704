// The first evening at the villa.
=== Start
tags: intro evening
@ scene pool_night
Mia (happy): Welcome to the villa, {$player_name}!
You (thinking): She seems nice.
set $gems = 25
The sun sets over the pool.
choose
  - Ask Mia about the party
      Mia (excited): Everyone will be there!
      set $affinity_mia = $affinity_mia + 1
  - when $gems >= 20: * Take the yacht (20 gems) -> Yacht
  - Stay in your room -> Room
end
Mia: You have {= $gems} gems and [plural "{0}" one="% friend" other="% friends"] here.
@ wait {= 1 + 0.5}
if $affinity_mia > 0
  Mia (blushing): I'm glad you came.
else
  Mia: See you later.
end
=== Yacht
The yacht glides out.
=== Room
You rest.
-> Start
